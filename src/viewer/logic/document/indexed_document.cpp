// An indexed text shown through handles.
#include "document/indexed_document.h"

#include <ujson/code_page.h>
#include <ujson/indexed_text.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace vantory {

// Keeps text_owner because the index views its text. text_owner_ is declared before index_, so it
// is destroyed after index_, and the text outlives every view the index holds.
IndexedDocument::IndexedDocument(std::shared_ptr<const void> text_owner,
                                 std::unique_ptr<ujson::JsonIndex> index, const TextPaging* paging)
    : text_owner_(std::move(text_owner)), index_(std::move(index)), paging_(paging) {}

ujson::ValueKind IndexedDocument::Kind(ValueHandle value) const {
  // True and false both become kBoolean. A number falls through: its kind costs a read of the
  // value from the text, each time it is asked.
  switch (index_->Kind(NodeOf(value))) {
    case ujson::IndexedKind::kObject:
      return ujson::ValueKind::kObject;
    case ujson::IndexedKind::kArray:
      return ujson::ValueKind::kArray;
    case ujson::IndexedKind::kString:
      return ujson::ValueKind::kString;
    case ujson::IndexedKind::kTrue:
    case ujson::IndexedKind::kFalse:
      return ujson::ValueKind::kBoolean;
    case ujson::IndexedKind::kNull:
      return ujson::ValueKind::kNull;
    case ujson::IndexedKind::kNumber:
      break;
  }
  // Whether a number is an integer or a double is the parser's rule (range
  // and form both count): ask the parser rather than restate it.
  return ReadValue(value).value->Kind();
}

std::size_t IndexedDocument::Count(ValueHandle value) const { return index_->Count(NodeOf(value)); }

// ChildRef's key field carries the index's own locator of the member's key, so MemberOf can
// rebuild the member exactly from it.
ChildRef IndexedDocument::RefOf(std::size_t index, const ujson::IndexedMember& member) noexcept {
  return {index, HandleOf(member.value), member.key};
}

ujson::IndexedMember IndexedDocument::MemberOf(const ChildRef& child) noexcept {
  return {child.key, NodeOf(child.value)};
}

ChildRef IndexedDocument::Child(ValueHandle container, std::size_t index) const {
  return RefOf(index, index_->Child(NodeOf(container), index));
}

ChildRef IndexedDocument::NextChild(ValueHandle container, const ChildRef& child) const {
  // Hands the index the previous member so it can step on from there instead of seeking position
  // index + 1, which is why the key locator must survive in ChildRef.
  return RefOf(child.index + 1, index_->NextChild(NodeOf(container), MemberOf(child)));
}

std::string_view IndexedDocument::Key(ValueHandle /*container*/, const ChildRef& child) const {
  // An array's item carries kNoKey and has no key, so it gives an empty view.
  if (child.key == ChildRef::kNoKey) return {};
  const ujson::IndexedMember member = MemberOf(child);
  const std::string_view written = index_->KeyText(member);
  // Most keys read as written: a view into the text, no copy. Under another
  // code page than UTF-8 the library's bytes differ beyond ASCII.
  if (written.find('\\') == std::string_view::npos &&
      (ujson::ActiveCodePage() == ujson::CodePage::kUtf8 || ujson::IsAsciiText(written))) {
    return written;
  }
  // The lock is needed because several threads may walk the document at once. A key is resolved at
  // most once: later calls find its locator in resolved_keys_ and return the stored view.
  const std::lock_guard lock(keys_mutex_);
  const auto [entry, added] = resolved_keys_.try_emplace(child.key);
  // emplace_back on a deque leaves earlier strings in place, so the views already handed out for
  // them stay valid.
  if (added) entry->second = key_texts_.emplace_back(index_->Key(member));
  return entry->second;
}

ValueHolder IndexedDocument::ReadValue(ValueHandle value) const {
  // Parses just this value into a document of its own. The holder owns that document, so root
  // stays valid as long as the holder does.
  std::unique_ptr<ujson::TJSONDocument> read = index_->ReadValue(NodeOf(value));
  const ujson::TZAbstractObject* root = &read->Root();
  return {root, std::move(read)};
}

std::optional<std::size_t> IndexedDocument::SpannedBytes(ValueHandle value) const {
  constexpr std::string_view kNull = "null";  // an absent item's text
  // An absent item is written as null, so it spans null's four bytes.
  if (value.IsAbsent()) return kNull.size();
  return index_->ValueText(NodeOf(value)).size();
}

bool IndexedDocument::WriteCompact(ValueHandle value, const ujson::TextSink& sink) const {
  // Matches the four bytes SpannedBytes gives for it.
  if (value.IsAbsent()) return sink("null");
  return ujson::WriteIndexedCompactText(*index_, NodeOf(value), sink);
}

bool IndexedDocument::WriteIndented(ValueHandle value, int32_t step, const ujson::TextSink& sink,
                                    int32_t indent) const {
  if (value.IsAbsent()) return sink("null");
  return ujson::WriteIndexedIndentedText(*index_, NodeOf(value), step, sink, indent);
}

}  // namespace vantory
