// JSON arrays: items in text order; an item left out between commas is absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "values.h"

namespace ujson {

class JSONTokener;
class TJSONDocument;

namespace detail {
class Arena;
class ValuePlacement;
}  // namespace detail

class TJSONArray final : public TZAbstractObject {
 public:
  static constexpr ValueKind kKind = ValueKind::kArray;

  TJSONArray() noexcept;
  // Reads an array from the tokenizer's position; stops after its "]".
  explicit TJSONArray(JSONTokener& tokener);
  ~TJSONArray() override;
  ValueKind Kind() const noexcept override { return kKind; }

  // The item, or nullptr for an index out of range or an absent item.
  const TZAbstractObject* Find(int32_t index) const noexcept;
  const TZAbstractObject& Fetch(int32_t index) const;
  bool FetchBoolean(int32_t index) const;
  double FetchDouble(int32_t index) const;
  int32_t FetchInteger(int32_t index) const;  // truncates
  std::string FetchString(int32_t index) const;
  int32_t Count() const noexcept;
  // The kind every item shares when the array knows it without asking each
  // one (an array of a parsed document made only of Integers, only of
  // Doubles or only of arrays); kAbstract otherwise.
  ValueKind ItemKind() const noexcept { return item_kind_; }

  std::string JoinText(std::string_view separator) const;
  std::string AsText() const override;
  std::string_view ClassName() const override { return "TJSONArray"; }
  std::string AsIndentedText(int32_t step, int32_t indent = 0) const;

 private:
  friend class detail::ValuePlacement;
  friend class TJSONDocument;  // a growing sequence's root

  // A nested array of a parsed document: its items live in the document's
  // arena. A stride of 0 means items is a list of pointers; otherwise the
  // values themselves lie side by side, stride bytes apart.
  TJSONArray(const void* items, int32_t count, uint8_t stride, ValueKind item_kind) noexcept;
  [[noreturn]] void RaiseNotFound(int32_t index) const;

  uint8_t stride_ = 0;
  ValueKind item_kind_ = ValueKind::kAbstract;
  // Set on a root only: the arena that holds everything below it is named
  // just before the items.
  bool owns_arena_ = false;
  int32_t count_ = 0;
  const void* items_ = nullptr;
};

inline int32_t TJSONArray::Count() const noexcept { return count_; }

inline const TZAbstractObject* TJSONArray::Find(int32_t index) const noexcept {
  if (index < 0 || index >= count_) return nullptr;
  if (stride_ == 0) return static_cast<const TZAbstractObject* const*>(items_)[index];
  const char* place = static_cast<const char*>(items_) + static_cast<std::size_t>(index) * stride_;
  return std::launder(reinterpret_cast<const TZAbstractObject*>(place));
}

}  // namespace ujson
