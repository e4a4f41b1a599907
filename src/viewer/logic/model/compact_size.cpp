#include "model/compact_size.h"

#include <ujson/children.h>
#include <ujson/json_object.h>

#include <algorithm>

namespace vantory {

namespace {

using ujson::TJSONObject;
using ujson::TZAbstractObject;

// Bytes that the quoting may write otherwise than as themselves.
bool NeedsCare(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == '"' || c == '\\' || c == '/';
  });
}

// The quoted text's size: plain texts are counted here, the rest by the
// library's own quoting so that the escape rules live in one place.
std::size_t QuotedSize(std::string_view text) {
  return NeedsCare(text) ? TJSONObject::QuoteText(text).size() : text.size() + 2;
}

std::size_t ScalarSize(const TZAbstractObject* value) {
  if (value != nullptr)
    if (const auto* string = value->As<ujson::String>()) return QuotedSize(string->Value());
  return TJSONObject::ValueText(value).size();
}

bool IsContainer(const TZAbstractObject* value) {
  return value != nullptr && (value->AsObject() != nullptr || value->AsArray() != nullptr);
}

}  // namespace

CompactSize::CompactSize(const TZAbstractObject* value) : root_(value) {}

CompactSize::CompactSize(const ujson::TJSONDocument& document) : root_(&document.Root()) {
  if (document.IsSequence()) {
    root_separator_ = 2;
    root_bracketed_ = false;
  }
}

std::size_t CompactSize::Of(const TZAbstractObject* value) {
  CompactSize size(value);
  while (!size.Step(1 << 16)) {
  }
  return size.Bytes();
}

void CompactSize::Visit(const TZAbstractObject* value, std::size_t separator) {
  if (!IsContainer(value)) {
    bytes_ += ScalarSize(value);
    return;
  }
  const int32_t count = ujson::ChildCount(*value);
  if (count > 0) bytes_ += static_cast<std::size_t>(count - 1) * separator;
  pending_.push_back({value, 0});
}

bool CompactSize::Step(std::size_t budget) {
  if (!started_) {
    started_ = true;
    Visit(root_, root_separator_);
    if (IsContainer(root_) && root_bracketed_) bytes_ += 2;
    if (budget > 0) --budget;
  }
  while (!pending_.empty()) {
    if (budget == 0) return false;
    Frame& frame = pending_.back();
    if (frame.next == ujson::ChildCount(*frame.container)) {
      pending_.pop_back();
      continue;
    }
    const int32_t index = frame.next++;
    if (const TJSONObject* object = frame.container->As<TJSONObject>())
      bytes_ += QuotedSize(object->KeyAt(index)) + 1;  // the key and its colon
    const TZAbstractObject* child = ujson::ChildAt(*frame.container, index);
    if (IsContainer(child)) bytes_ += 2;  // the brackets
    Visit(child, 1);
    --budget;
  }
  return true;
}

}  // namespace vantory
