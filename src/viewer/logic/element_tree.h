// The nodes of the tree pane: one per object or array the walk reaches.
#pragma once

#include <ujson/json_object.h>

#include <cstdint>
#include <vector>

namespace vantory {

struct ElementNode {
  const ujson::TZAbstractObject* value = nullptr;  // a TJSONObject or TJSONArray in the document
  int32_t parent = -1;                             // node index; -1 for the top-level node
  int32_t row = 0;                                 // position among the parent's children
  int32_t source = -1;  // member or item index in the parent's value; -1 for the top level
};

// The nodes in depth-first order (node 0 is the top-level node). Built without
// recursion, so a document may nest as deep as the parser allows.
//
// An object gets a child per member whose value is an object or array; an array
// gets a child per item that is an object; arrays inside arrays get none.
class ElementTree {
 public:
  ElementTree() = default;
  // root is the top-level value; only objects and arrays have children.
  explicit ElementTree(const ujson::TZAbstractObject& root);

  bool Empty() const noexcept { return nodes_.empty(); }
  int32_t Size() const noexcept { return static_cast<int32_t>(nodes_.size()); }
  const ElementNode& Node(int32_t index) const { return nodes_[static_cast<size_t>(index)]; }
  int32_t ChildCount(int32_t node) const;
  int32_t Child(int32_t node, int32_t row) const;

 private:
  void IndexChildren();

  std::vector<ElementNode> nodes_;
  // The children of node n are children_[first_child_[n] .. first_child_[n + 1]):
  // one array for all nodes, since a million small lists would cost a million allocations.
  std::vector<int32_t> first_child_;
  std::vector<int32_t> children_;
};

}  // namespace vantory
