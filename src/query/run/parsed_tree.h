// How the query engine walks a parsed document: through the values' own
// pointers, which reach any child at once.
#pragma once

#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/query/node_list.h>
#include <ujson/values.h>

#include <cstdint>
#include <string_view>

#include "compare/json_equality.h"
#include "compare/number_value.h"

namespace ujson::query::detail {

class ParsedTree {
 public:
  using NodeRef = const TZAbstractObject*;
  using Index = int32_t;
  using Step = PathStep;
  using ListNode = NodeList::Node;
  // Nothing is read from elsewhere, so leaves need no keeping.
  struct Holder {};
  // Any child is reached at once, so reads need no memory of the last one.
  struct Cursor {};

  // A value seen as a container: its kind asked once, not by every selector.
  struct Container {
    const TJSONObject* object = nullptr;
    const TJSONArray* array = nullptr;
    Index count = 0;  // 0 for scalars

    bool IsObject() const noexcept { return object != nullptr; }
    bool IsArray() const noexcept { return array != nullptr; }
    // A member's value or an item; nullptr for an item left out.
    const TZAbstractObject* Child(Index index) const noexcept {
      return object != nullptr ? object->ValueAt(index) : array->Find(index);
    }
  };

  static Container Open(NodeRef value) noexcept {
    switch (value->Kind()) {
      case ValueKind::kObject: {
        const auto* object = static_cast<const TJSONObject*>(value);
        return {object, nullptr, object->Count()};
      }
      case ValueKind::kArray: {
        const auto* array = static_cast<const TJSONArray*>(value);
        return {nullptr, array, array->Count()};
      }
      default:
        return {};
    }
  }
  // nullptr for an item left out.
  static NodeRef ChildAt(const Container& container, Index index, Cursor&) noexcept {
    return container.Child(index);
  }
  static bool KeyIs(const Container& container, Index index, Cursor&, std::string_view name) {
    const std::string_view key = container.object->KeyAt(index);
    return key.size() == name.size() && key == name;
  }
  // Asks the cache for a child a few places ahead of the one being read:
  // reading each child's kind is what a walk waits for most.
  static void Prefetch(const Container& container, Index index) noexcept {
    if (index < container.count) __builtin_prefetch(container.Child(index));
  }
  // The first child a descendant walk visits: numbers have no children to visit.
  static Index FirstWalked(const Container& container) noexcept {
    if (container.array != nullptr) {
      const ValueKind items = container.array->ItemKind();
      if (items == ValueKind::kInteger || items == ValueKind::kDouble) return container.count;
    }
    return 0;
  }
  // What a query that selects no node comes to.
  static NodeRef None() noexcept { return nullptr; }
  static bool IsAbsent(NodeRef child) noexcept { return child == nullptr; }
  // An item left out of an array reads as null, as the writers write it.
  static NodeRef OrNull(NodeRef child) noexcept { return child != nullptr ? child : JsonNull; }

  // Leaves, for filters.
  enum class Leaf : uint8_t { kNull, kTrue, kFalse, kNumber, kString, kContainer };
  static Leaf LeafOf(NodeRef node) noexcept {
    switch (node->Kind()) {
      case ValueKind::kNull:
        return Leaf::kNull;
      case ValueKind::kBoolean:
        return static_cast<const Boolean*>(node)->Value() ? Leaf::kTrue : Leaf::kFalse;
      case ValueKind::kInteger:
      case ValueKind::kDouble:
        return Leaf::kNumber;
      case ValueKind::kString:
        return Leaf::kString;
      default:
        return Leaf::kContainer;
    }
  }
  static NumberValue NumberOf(NodeRef node, Holder&) noexcept {
    return NumberValue::Of(*static_cast<const Number*>(node));
  }
  static std::string_view TextOf(NodeRef node, Holder&) noexcept {
    return static_cast<const String*>(node)->Value();
  }
  static bool Equal(NodeRef a, NodeRef b) { return JsonEqual(*a, *b); }
};

}  // namespace ujson::query::detail
