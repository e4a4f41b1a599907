// Whether a JsonIndex and the library's full parse of the same text describe
// the same document: kinds, counts, keys, every child and every leaf's text.
// Shared by the index tests and the index fuzz harness.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <ujson/indexed_text.h>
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
    ContainerChildren containers;
    for (std::size_t i = 0; i < count; ++i) {
      const IndexedMember member = index.Child(node, i);
      const auto at = static_cast<int32_t>(i);
      if (object && index.Key(member) != object->KeyAt(at)) {
        return "key " + std::to_string(i) + where;
      }
      const TZAbstractObject* child = object ? object->ValueAt(at) : array->Find(at);
      containers.objects += child->Kind() == ValueKind::kObject ? 1 : 0;
      containers.arrays += child->Kind() == ValueKind::kArray ? 1 : 0;
      pending.emplace_back(member.value, child);
    }
    const auto recorded = index.ChildContainers(node);
    if (recorded && *recorded != containers) return "child containers" + where;
  }
  return {};
}

// The text a writer hands its sink, joined.
template <typename Write>
std::string WrittenText(Write&& write) {
  std::string text;
  write([&text](std::string_view piece) {
    text += piece;
    return true;
  });
  return text;
}

// The first node whose compact or indented text written from the index
// differs from the library writers' text of the parsed value, or an empty
// text. Each node's whole text is written, so this is quadratic in the depth.
inline std::string WriterDisagreement(const JsonIndex& index, const TJSONDocument& document) {
  constexpr int32_t kStep = 2;
  constexpr int32_t kOddStep = 3;
  constexpr int32_t kIndent = 5;
  if (WrittenText([&](const TextSink& sink) {
        return WriteIndexedCompactText(index, index.Root(), sink);
      }) != document.AsText()) {
    return "compact text of the root";
  }
  if (WrittenText([&](const TextSink& sink) {
        return WriteIndexedIndentedText(index, index.Root(), kStep, sink);
      }) != document.AsIndentedText(kStep)) {
    return "indented text of the root";
  }
  std::vector<std::pair<IndexedNode, const TZAbstractObject*>> pending;
  const auto add_children = [&](IndexedNode node, const TZAbstractObject& value) {
    const std::size_t count = index.Count(node);
    for (std::size_t i = 0; i < count; ++i) {
      const auto at = static_cast<int32_t>(i);
      const TJSONObject* object = value.AsObject();
      pending.emplace_back(index.Child(node, i).value,
                           object ? object->ValueAt(at) : value.AsArray()->Find(at));
    }
  };
  if (index.IsSequence()) {
    add_children(index.Root(), document.Root());
  } else {
    pending.emplace_back(index.Root(), &document.Root());
  }
  while (!pending.empty()) {
    // Named apart, not bound: lambdas below take them.
    const IndexedNode node = pending.back().first;
    const TZAbstractObject* const value = pending.back().second;
    pending.pop_back();
    const std::string where = " at byte " + std::to_string(node.offset);
    if (WrittenText([&](const TextSink& sink) {
          return WriteIndexedCompactText(index, node, sink);
        }) != WrittenText([&](const TextSink& sink) { return WriteCompactText(value, sink); })) {
      return "compact text" + where;
    }
    for (const auto& layout : {std::pair{kStep, 0}, std::pair{kOddStep, kIndent}}) {
      const int32_t step = layout.first;
      const int32_t indent = layout.second;
      if (WrittenText([&](const TextSink& sink) {
            return WriteIndexedIndentedText(index, node, step, sink, indent);
          }) != WrittenText([&](const TextSink& sink) {
            return WriteIndentedText(value, step, sink, indent);
          })) {
        return "indented text with step " + std::to_string(step) + where;
      }
    }
    add_children(node, *value);
  }
  return {};
}

}  // namespace ujson::testing
