// The nodes of the tree pane: one per object or array, made when first asked for.
#pragma once

#include <ujson/json_object.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace vantory {

// 24 bytes: a gigabyte document can have millions of these made at once.
struct ElementNode {
  const ujson::TZAbstractObject* value = nullptr;  // a TJSONObject or TJSONArray in the document
  int32_t parent = -1;                             // node index; -1 for the top-level node
  int32_t source = -1;  // member or item index in the parent's value; -1 for the top level
  // The node's children are the nodes first_child .. first_child + child_count - 1,
  // once first_child is no longer kUnknown. Until then child_count remembers
  // whether any member gets a node: 1 or 0, or kUnknown before anyone asked.
  int32_t first_child = kUnknown;
  mutable int32_t child_count = kUnknown;

  static constexpr int32_t kUnknown = -1;
};

// Node 0 is the top-level node. A node's children are made, all at once and
// numbered in a run, the first time anyone asks for them, so a document of
// millions of containers costs only the nodes that are looked at: opening a
// file builds one node, and a tree that is never expanded stays that small.
// Nothing recurses, so a document may nest as deep as the parser allows.
//
// An object gets a child per member whose value is an object or array; an array
// gets a child per item that is an object; arrays inside arrays get none, unless
// the tree is made with all_containers: then they get one too.
//
// Asking for children changes the tree behind const: one thread at a time.
// References to nodes stay valid while it grows.
class ElementTree {
 public:
  ElementTree() = default;
  // root is the top-level value; only objects and arrays have children.
  explicit ElementTree(const ujson::TZAbstractObject& root, bool all_containers = false);

  bool Empty() const noexcept { return nodes_.empty(); }
  bool AllContainers() const noexcept { return all_containers_; }
  // The nodes made so far.
  int32_t Size() const noexcept { return static_cast<int32_t>(nodes_.size()); }
  const ElementNode& Node(int32_t index) const { return nodes_[static_cast<size_t>(index)]; }
  // The node's position among its parent's children.
  int32_t Row(int32_t index) const {
    const int32_t parent = Node(index).parent;
    if (parent == 0 && top_grown_) {
      return static_cast<int32_t>(
          std::lower_bound(top_children_.begin(), top_children_.end(), index) -
          top_children_.begin());
    }
    return parent < 0 ? 0 : index - Node(parent).first_child;
  }
  int32_t ChildCount(int32_t node) const;
  int32_t Child(int32_t node, int32_t row) const;
  // Whether node has any child, without making them.
  bool HasChildren(int32_t node) const;
  // Makes the children of the top node, and of each of its children with at
  // least min_members members: the arrays of millions that documents keep near
  // their top cost seconds to number at a gigabyte, better spent while loading
  // than when the user first opens one.
  void MakeLargeNodesNearTop(int32_t min_members);
  // A top value that grew at its end (a followed sequence with items appended)
  // takes the place of the shown one in two steps, so that a model can say
  // which rows come before they do: the children that the longer top adds,
  // then the top replaced and those children made its last ones, numbered
  // after every node made so far, so that no node is renumbered.
  std::vector<ElementNode> NewTopChildren(const ujson::TZAbstractObject& top) const;
  void GrowTop(const ujson::TZAbstractObject& top, const std::vector<ElementNode>& children);

  // Whether node's children have been made (a view can have shown them).
  bool ChildrenMade(int32_t node) const { return Node(node).first_child != ElementNode::kUnknown; }

 private:
  const ElementNode& MakeChildren(int32_t node) const;
  bool GetsNode(const ujson::TZAbstractObject* child, ujson::ValueKind container) const;

  mutable std::deque<ElementNode> nodes_;
  bool all_containers_ = false;
  // Once the top grew its children are no longer one run of ids: these are they.
  std::vector<int32_t> top_children_;
  bool top_grown_ = false;
};

}  // namespace vantory
