// The nodes of the tree pane: one per object or array the walk reaches.
#include "model/element_tree.h"

#include <ujson/children.h>
#include <ujson/json_array.h>

#include <numeric>

namespace vantory {
using ujson::ValueKind;

// Whether a member or item at this place gets a node of its own.
bool ElementTree::GetsNode(const ujson::TZAbstractObject* child, ValueKind container) const {
  if (child == nullptr) return false;
  if (child->Kind() == ValueKind::kObject) return true;
  return child->Kind() == ValueKind::kArray && (container == ValueKind::kObject || all_containers_);
}

ElementTree::ElementTree(const ujson::TZAbstractObject& root, bool all_containers)
    : all_containers_(all_containers) {
  nodes_.push_back({&root, -1, -1});
}

const ElementNode& ElementTree::MakeChildren(int32_t node) const {
  ElementNode& parent = nodes_[static_cast<size_t>(node)];
  if (parent.first_child != ElementNode::kUnknown) return parent;
  const auto first = static_cast<int32_t>(nodes_.size());
  const ujson::TZAbstractObject& value = *parent.value;
  const int32_t count = ujson::ChildCount(value);
  for (int32_t source = 0; source < count; ++source) {
    const ujson::TZAbstractObject* child = ujson::ChildAt(value, source);
    if (GetsNode(child, value.Kind())) nodes_.push_back({child, node, source});
  }
  parent.first_child = first;
  parent.child_count = static_cast<int32_t>(nodes_.size()) - first;
  return parent;
}

bool ElementTree::HasChildren(int32_t node) const {
  const ElementNode& element = Node(node);
  if (element.first_child != ElementNode::kUnknown) return element.child_count > 0;
  if (element.child_count == ElementNode::kUnknown) {
    // Views ask for every row they lay out, several times: the scan runs once.
    element.child_count = 0;
    const int32_t count = ujson::ChildCount(*element.value);
    for (int32_t source = 0; source < count; ++source) {
      if (GetsNode(ujson::ChildAt(*element.value, source), element.value->Kind())) {
        element.child_count = 1;
        break;
      }
    }
  }
  return element.child_count == 1;
}

void ElementTree::MakeLargeNodesNearTop(int32_t min_members) {
  if (Empty()) return;
  const ElementNode& top = MakeChildren(0);
  const int32_t first = top.first_child;
  const int32_t count = top.child_count;
  for (int32_t child = first; child < first + count; ++child) {
    if (ujson::ChildCount(*Node(child).value) >= min_members) MakeChildren(child);
  }
}

int32_t ElementTree::ChildCount(int32_t node) const { return MakeChildren(node).child_count; }

int32_t ElementTree::Child(int32_t node, int32_t row) const {
  if (node == 0 && top_grown_) return top_children_[static_cast<size_t>(row)];
  return MakeChildren(node).first_child + row;
}

std::vector<ElementNode> ElementTree::NewTopChildren(const ujson::TZAbstractObject& top) const {
  std::vector<ElementNode> children;
  if (Empty()) return children;
  const int32_t count = ujson::ChildCount(top);
  for (int32_t source = ujson::ChildCount(*Node(0).value); source < count; ++source) {
    const ujson::TZAbstractObject* child = ujson::ChildAt(top, source);
    if (GetsNode(child, top.Kind())) children.push_back({child, 0, source});
  }
  return children;
}

void ElementTree::GrowTop(const ujson::TZAbstractObject& top,
                          const std::vector<ElementNode>& children) {
  if (Empty()) return;
  // The shorter top's children are made first, so that the new ones follow them.
  const ElementNode& made = MakeChildren(0);
  if (!top_grown_) {
    top_children_.resize(static_cast<size_t>(made.child_count));
    std::iota(top_children_.begin(), top_children_.end(), made.first_child);
    top_grown_ = true;
  }
  for (const ElementNode& child : children) {
    top_children_.push_back(Size());
    nodes_.push_back(child);
  }
  ElementNode& root = nodes_.front();
  root.value = &top;
  root.child_count = static_cast<int32_t>(top_children_.size());
}

}  // namespace vantory
