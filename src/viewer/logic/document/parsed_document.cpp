// A parsed document shown through handles.
#include "document/parsed_document.h"

#include <ujson/children.h>
#include <ujson/json_object.h>
#include <ujson/text_output.h>

#include <utility>

namespace vantory {

ParsedDocument::ParsedDocument(std::shared_ptr<const ujson::TJSONDocument> document)
    : document_(std::move(document)) {}

// A null pointer becomes the default handle, kAbsent, so an item the document has no value for
// reads as absent. Any other address is stored as it is in the 64 bits.
ValueHandle ParsedDocument::HandleOf(const ujson::TZAbstractObject* value) noexcept {
  if (value == nullptr) return {};
  return {reinterpret_cast<uintptr_t>(value)};
}

const ujson::TZAbstractObject* ParsedDocument::ValueOf(ValueHandle handle) noexcept {
  // The reverse of HandleOf: an absent handle gives nullptr, and any other handle gives back the
  // address it was made from.
  if (handle.IsAbsent()) return nullptr;
  return reinterpret_cast<const ujson::TZAbstractObject*>(static_cast<uintptr_t>(handle.bits));
}

ValueHandle ParsedDocument::Root() const noexcept { return HandleOf(&document_->Root()); }

ujson::ValueKind ParsedDocument::Kind(ValueHandle value) const {
  const ujson::TZAbstractObject* object = ValueOf(value);
  // No value means an absent item, which ShownDocument counts as kNull.
  return object == nullptr ? ujson::ValueKind::kNull : object->Kind();
}

std::size_t ParsedDocument::Count(ValueHandle value) const {
  const ujson::TZAbstractObject* object = ValueOf(value);
  return object == nullptr ? 0 : static_cast<std::size_t>(ujson::ChildCount(*object));
}

ChildRef ParsedDocument::Child(ValueHandle container, std::size_t index) const {
  // Values count in int32_t, so an index the container has fits one.
  const auto position = static_cast<int32_t>(index);
  // The key stays kNoKey: Key reads an object's key by position, so it needs no locator. A null
  // child becomes an absent handle through HandleOf.
  return {index, HandleOf(ujson::ChildAt(*ValueOf(container), position)), ChildRef::kNoKey};
}

ChildRef ParsedDocument::NextChild(ValueHandle container, const ChildRef& child) const {
  // Values find any position at once: no need to start from the one before.
  return Child(container, child.index + 1);
}

std::string_view ParsedDocument::Key(ValueHandle container, const ChildRef& child) const {
  // As gives nullptr for anything that is no object, so an array's item has an empty key. The
  // container itself must not be absent.
  const auto* object = ValueOf(container)->As<ujson::TJSONObject>();
  return object == nullptr ? std::string_view() : object->KeyAt(static_cast<int32_t>(child.index));
}

// Nothing is read or copied: the value is the document's own, so owned stays null and the value
// lives as long as the document.
ValueHolder ParsedDocument::ReadValue(ValueHandle value) const { return {ValueOf(value), nullptr}; }

template <typename WriteValue>
bool ParsedDocument::WriteValues(ValueHandle value, const ujson::TextSink& sink,
                                 WriteValue&& write) const {
  // Only the root of a sequence is split. Any other value, and the root of a single-value
  // document, is written whole.
  if (!document_->IsSequence() || value != Root()) return write(ValueOf(value));
  const ujson::TZAbstractObject& values = document_->Root();
  const int32_t count = ujson::ChildCount(values);
  for (int32_t index = 0; index < count; ++index) {
    // The separator goes before every value but the first, so three values get two CR LF. A false
    // from the sink stops the loop at once.
    if (index > 0 && !sink("\r\n")) return false;
    if (!write(ujson::ChildAt(values, index))) return false;
  }
  return true;
}

bool ParsedDocument::WriteCompact(ValueHandle value, const ujson::TextSink& sink) const {
  return WriteValues(value, sink, [&sink](const ujson::TZAbstractObject* item) {
    return ujson::WriteCompactText(item, sink);
  });
}

bool ParsedDocument::WriteIndented(ValueHandle value, int32_t step, const ujson::TextSink& sink,
                                   int32_t indent) const {
  return WriteValues(value, sink, [&](const ujson::TZAbstractObject* item) {
    return ujson::WriteIndentedText(item, step, sink, indent);
  });
}

}  // namespace vantory
