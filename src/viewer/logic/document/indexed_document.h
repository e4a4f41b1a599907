// An indexed text shown through handles: each handle is a value's byte offset,
// and values are read from the text when asked for.
#pragma once

#include <ujson/json_index.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "document/shown_document.h"
#include "document/text_paging.h"

namespace vantory {

class IndexedDocument final : public ShownDocument {
 public:
  // text_owner keeps the text the index views (a mapped file, say) for as long
  // as this document lives; paging, when the owner offers it, is part of it.
  IndexedDocument(std::shared_ptr<const void> text_owner, std::unique_ptr<ujson::JsonIndex> index,
                  const TextPaging* paging = nullptr);

  static ValueHandle HandleOf(ujson::IndexedNode node) noexcept { return {node.offset}; }
  static ujson::IndexedNode NodeOf(ValueHandle handle) noexcept { return {handle.bits}; }

  ValueHandle Root() const noexcept override { return HandleOf(index_->Root()); }
  bool IsSequence() const noexcept override { return index_->IsSequence(); }
  ujson::ValueKind Kind(ValueHandle value) const override;
  std::size_t Count(ValueHandle value) const override;
  ChildRef Child(ValueHandle container, std::size_t index) const override;
  ChildRef NextChild(ValueHandle container, const ChildRef& child) const override;
  std::string_view Key(ValueHandle container, const ChildRef& child) const override;
  ValueHolder ReadValue(ValueHandle value) const override;
  std::optional<std::size_t> SpannedBytes(ValueHandle value) const override;
  bool WriteCompact(ValueHandle value, const ujson::TextSink& sink) const override;
  bool WriteIndented(ValueHandle value, int32_t step, const ujson::TextSink& sink,
                     int32_t indent) const override;
  const ujson::TJSONDocument* Parsed() const noexcept override { return nullptr; }

  const ujson::JsonIndex& Index() const noexcept { return *index_; }
  // Hints for reading the whole text in turn; none for a text held in memory.
  const TextPaging* Paging() const noexcept { return paging_; }

 private:
  static ChildRef RefOf(std::size_t index, const ujson::IndexedMember& member) noexcept;
  static ujson::IndexedMember MemberOf(const ChildRef& child) noexcept;

  std::shared_ptr<const void> text_owner_;
  std::unique_ptr<ujson::JsonIndex> index_;
  const TextPaging* paging_;
  // Keys written with escapes, resolved when first asked for: few documents
  // have many, and only those looked at are kept. Deque: views into its
  // strings stay valid as it grows.
  mutable std::mutex keys_mutex_;
  mutable std::unordered_map<std::size_t, std::string_view> resolved_keys_;
  mutable std::deque<std::string> key_texts_;
};

}  // namespace vantory
