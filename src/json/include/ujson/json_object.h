// JSON objects: members in text order, lookups by case-insensitive key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "detail/object_member.h"
#include "values.h"

namespace ujson {

class JSONTokener;
class Number;

namespace detail {
class Arena;
class ValuePlacement;
class KeyIndex;
class TextCursor;
}  // namespace detail

class TJSONObject final : public TZAbstractObject {
 public:
  static constexpr ValueKind kKind = ValueKind::kObject;

  TJSONObject() noexcept;
  // Reads an object from the tokenizer's position; stops after its "}".
  explicit TJSONObject(JSONTokener& tokener);
  // Reads the object at the start of text; what follows it is never read.
  explicit TJSONObject(std::string_view text);
  ~TJSONObject() override;
  ValueKind Kind() const noexcept override { return kKind; }

  void ReleaseMembers() noexcept;

  // First member whose key matches, ignoring case; raises NullPointerException
  // "Null key" for an empty key.
  const TZAbstractObject* Find(std::string_view key) const;
  const TZAbstractObject& Fetch(std::string_view key) const;
  bool FetchBoolean(std::string_view key) const;
  double FetchDouble(std::string_view key) const;
  int32_t FetchInteger(std::string_view key) const;  // ties to even
  std::string FetchString(std::string_view key) const;
  std::vector<std::string> KeyList() const;
  int32_t Count() const noexcept;

  // Members by position: every member with its own key and value.
  std::string_view KeyAt(int32_t index) const noexcept;
  const TZAbstractObject* ValueAt(int32_t index) const noexcept;

  ValuePtr Clone() const override;
  std::string AsText() const override;
  std::string_view ClassName() const override { return "TJSONObject"; }
  std::string AsIndentedText(int32_t step, int32_t indent = 0) const;

  static std::string QuoteText(std::string_view text);
  static std::string NumberText(const Number* value);
  static std::string ValueText(const TZAbstractObject* value);
  static std::string IndentedValueText(const TZAbstractObject* value, int32_t step, int32_t indent);

  // Objects larger than this find keys through a hash index built on first use.
  static constexpr int32_t kIndexThreshold = 8;

 private:
  friend class detail::ValuePlacement;

  // A nested object of a parsed document: it lives in the document's arena.
  // Its members follow ObjectExtras when count passes kIndexThreshold.
  TJSONObject(const detail::ObjectMember* members, int32_t count) noexcept;
  void Parse(detail::TextCursor& cursor);
  int32_t IndexOf(std::string_view key) const;
  [[noreturn]] void RaiseNotFound(std::string_view key) const;
  // Only for an object that owns its arena or passes kIndexThreshold.
  const detail::ObjectExtras& Extras() const noexcept {
    return reinterpret_cast<const detail::ObjectExtras*>(members_)[-1];
  }

  int32_t count_ = 0;
  // Set on a root only: its extras hold the arena that holds everything below it.
  bool owns_arena_ = false;
  const detail::ObjectMember* members_ = nullptr;
};

inline int32_t TJSONObject::Count() const noexcept { return count_; }

inline std::string_view TJSONObject::KeyAt(int32_t index) const noexcept {
  return index >= 0 && index < count_ ? members_[index].Key() : std::string_view();
}

inline const TZAbstractObject* TJSONObject::ValueAt(int32_t index) const noexcept {
  return index >= 0 && index < count_ ? members_[index].value : nullptr;
}

}  // namespace ujson
