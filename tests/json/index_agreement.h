// Whether a JsonIndex and the library's full parse of the same text describe
// the same document: kinds, counts, keys, every child and every leaf's text.
// Shared by the index tests and the index fuzz harness.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <ujson/json_index.h>
#include <ujson/ujson.h>

namespace ujson::testing {

inline bool KindsAgree(IndexedKind indexed, const TZAbstractObject& value, std::string_view text) {
  switch (value.Kind()) {
    case ValueKind::kObject:
      return indexed == IndexedKind::kObject;
    case ValueKind::kArray:
      return indexed == IndexedKind::kArray;
    case ValueKind::kInteger:
    case ValueKind::kDouble:
      return indexed == IndexedKind::kNumber;
    case ValueKind::kString:
      // A number beyond a double's range is a string to the library.
      return indexed == IndexedKind::kString ||
             (indexed == IndexedKind::kNumber && !text.empty() && text[0] != '"');
    case ValueKind::kBoolean:
      return indexed == (value.As<Boolean>()->Value() ? IndexedKind::kTrue : IndexedKind::kFalse);
    case ValueKind::kNull:
      return indexed == IndexedKind::kNull;
    default:
      return false;
  }
}

// The first difference found, or an empty text when they agree. Walks without
// recursion, so deep documents are fine. check_texts also compares each
// container's text, read back whole (quadratic in the depth).
inline std::string IndexDisagreement(const JsonIndex& index, const TJSONDocument& document,
                                     bool check_texts = true) {
  if (index.IsSequence() != document.IsSequence()) return "sequence flag";
  std::vector<std::pair<IndexedNode, const TZAbstractObject*>> pending{
      {index.Root(), &document.Root()}};
  while (!pending.empty()) {
    const auto [node, value] = pending.back();
    pending.pop_back();
    const std::string_view text = index.ValueText(node);
    const std::string where = " at byte " + std::to_string(node.offset);
    if (!KindsAgree(index.Kind(node), *value, text)) return "kind" + where;
    const TJSONObject* object = value->AsObject();
    const TJSONArray* array = value->AsArray();
    if (object == nullptr && array == nullptr) {
      if (index.ReadValue(node)->Root().AsText() != value->AsText()) return "leaf" + where;
      continue;
    }
    const std::size_t count = index.Count(node);
    if (count != static_cast<std::size_t>(object ? object->Count() : array->Count())) {
      return "count" + where;
    }
    if (check_texts && node.offset != IndexedNode::kSequenceRoot &&
        TJSONDocument::Parse(text)->Root().AsText() != value->AsText()) {
      return "text" + where;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const IndexedMember member = index.Child(node, i);
      const auto at = static_cast<int32_t>(i);
      if (object && index.Key(member) != object->KeyAt(at)) {
        return "key " + std::to_string(i) + where;
      }
      pending.emplace_back(member.value, object ? object->ValueAt(at) : array->Find(at));
    }
  }
  return {};
}

}  // namespace ujson::testing
