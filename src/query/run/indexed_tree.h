// How the query engine walks an indexed text: containers through the index,
// leaves read from their text when a filter compares them.
#pragma once

#include <ujson/json_document.h>
#include <ujson/json_index.h>
#include <ujson/query/indexed_node_list.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "compare/number_value.h"

namespace ujson::query::detail {

class IndexedTree {
  // An offset at which no value starts (the sequence root has the last one).
  static constexpr std::size_t kNoOffset = IndexedNode::kSequenceRoot - 1;

 public:
  using NodeRef = IndexedNode;
  using Index = int64_t;
  using Step = IndexedPathStep;
  using ListNode = IndexedNodeList::Node;
  // A leaf read by the library's parser, kept while its value is compared.
  using Holder = std::unique_ptr<TJSONDocument>;
  // The child read last: the next one is a step on from it, where reading
  // child i afresh scans from the checkpoint before it.
  struct Cursor {
    Index index = -1;
    IndexedMember member;
  };

  struct Container {
    IndexedNode node;
    bool object = false;
    Index count = 0;  // 0 for scalars

    bool IsObject() const noexcept { return object && count > 0; }
    bool IsArray() const noexcept { return !object && count > 0; }
  };

  // One tree serves one run on one thread: it keeps counts it has read.
  explicit IndexedTree(const JsonIndex& index) noexcept;

  Container Open(NodeRef value) const;
  NodeRef ChildAt(const Container& container, Index index, Cursor& cursor) const {
    return Seek(container, index, cursor).value;
  }
  bool KeyIs(const Container& container, Index index, Cursor& cursor, std::string_view name) const;
  static void Prefetch(const Container&, Index) noexcept {}
  static Index FirstWalked(const Container&) noexcept { return 0; }
  // Strict JSON leaves no item out, so no child is ever missing.
  // What a query that selects no node comes to: no value starts there.
  static NodeRef None() noexcept { return {kNoOffset}; }
  static bool IsAbsent(NodeRef) noexcept { return false; }
  static NodeRef OrNull(NodeRef child) noexcept { return child; }

  enum class Leaf : uint8_t { kNull, kTrue, kFalse, kNumber, kString, kContainer };
  Leaf LeafOf(NodeRef node) const noexcept;
  NumberValue NumberOf(NodeRef node, Holder& holder) const;
  std::string_view TextOf(NodeRef node, Holder& holder) const;
  bool Equal(NodeRef a, NodeRef b) const;

 private:
  const IndexedMember& Seek(const Container& container, Index index, Cursor& cursor) const;
  // Whether text without escapes reads as its own bytes: in UTF-8 it does.
  bool Plain(std::string_view text) const noexcept;

  // Counts read lately, by the container's offset: a filter asks its
  // candidate's count for each query it runs from @, and a descendant walk
  // asks again when it reaches the candidate, and a small container's count
  // is a scan of its text.
  struct Counted {
    std::size_t offset = kNoOffset;
    Index count = 0;
  };
  static constexpr std::size_t kCountedSlots = 256;

  const JsonIndex& index_;
  bool utf8_;
  mutable std::array<Counted, kCountedSlots> counted_{};
};

}  // namespace ujson::query::detail
