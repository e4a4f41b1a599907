// The nodes of the tree pane: one per object or array the walk reaches.
#include "logic/element_tree.h"

#include <ujson/json_array.h>

namespace vantory {
namespace {

using ujson::ValueKind;

// Whether a member or item at this place gets a node of its own.
bool GetsNode(const ujson::TZAbstractObject* child, ValueKind container) {
  if (child == nullptr) return false;
  if (child->Kind() == ValueKind::kObject) return true;
  return child->Kind() == ValueKind::kArray && container == ValueKind::kObject;
}

const ujson::TZAbstractObject* ChildAt(const ujson::TZAbstractObject& value, int32_t index) {
  if (value.Kind() == ValueKind::kObject) {
    return static_cast<const ujson::TJSONObject&>(value).ValueAt(index);
  }
  return static_cast<const ujson::TJSONArray&>(value).Find(index);
}

int32_t MemberCount(const ujson::TZAbstractObject& value) {
  if (value.Kind() == ValueKind::kObject) {
    return static_cast<const ujson::TJSONObject&>(value).Count();
  }
  if (value.Kind() == ValueKind::kArray)
    return static_cast<const ujson::TJSONArray&>(value).Count();
  return 0;  // a scalar at the top has no members
}

}  // namespace

ElementTree::ElementTree(const ujson::TZAbstractObject& root) {
  struct Frame {
    int32_t node;
    int32_t next_child;
    int32_t rows;
  };
  nodes_.push_back({&root, -1, 0, -1});
  std::vector<Frame> stack{{0, 0, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const ujson::TZAbstractObject& value = *nodes_[static_cast<size_t>(frame.node)].value;
    const int32_t count = MemberCount(value);
    while (frame.next_child < count && !GetsNode(ChildAt(value, frame.next_child), value.Kind())) {
      ++frame.next_child;
    }
    if (frame.next_child == count) {
      stack.pop_back();
      continue;
    }
    const int32_t source = frame.next_child++;
    const auto child = static_cast<int32_t>(nodes_.size());
    nodes_.push_back({ChildAt(value, source), frame.node, frame.rows++, source});
    stack.push_back({child, 0, 0});  // invalidates frame
  }
  IndexChildren();
}

int32_t ElementTree::ChildCount(int32_t node) const {
  const auto n = static_cast<size_t>(node);
  return first_child_[n + 1] - first_child_[n];
}

int32_t ElementTree::Child(int32_t node, int32_t row) const {
  return children_[static_cast<size_t>(first_child_[static_cast<size_t>(node)] + row)];
}

void ElementTree::IndexChildren() {
  first_child_.assign(nodes_.size() + 1, 0);
  for (const ElementNode& node : nodes_) {
    if (node.parent >= 0) ++first_child_[static_cast<size_t>(node.parent) + 1];
  }
  for (size_t n = 1; n < first_child_.size(); ++n) first_child_[n] += first_child_[n - 1];
  children_.resize(nodes_.size() > 0 ? nodes_.size() - 1 : 0);
  for (size_t n = 1; n < nodes_.size(); ++n) {
    const ElementNode& node = nodes_[n];
    children_[static_cast<size_t>(first_child_[static_cast<size_t>(node.parent)] + node.row)] =
        static_cast<int32_t>(n);
  }
}

}  // namespace vantory
