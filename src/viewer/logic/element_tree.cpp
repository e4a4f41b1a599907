// The nodes of the tree pane: one per object or array the walk reaches.
#include "logic/element_tree.h"

#include <json_array.h>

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

int32_t ChildCount(const ujson::TZAbstractObject& value) {
  if (value.Kind() == ValueKind::kObject) {
    return static_cast<const ujson::TJSONObject&>(value).Count();
  }
  return static_cast<const ujson::TJSONArray&>(value).Count();
}

}  // namespace

ElementTree::ElementTree(const ujson::TJSONObject& document) {
  struct Frame {
    int32_t node;
    int32_t next_child;
  };
  std::vector<Frame> stack{{AddNode(&document, -1, -1), 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const ujson::TZAbstractObject& value = *nodes_[static_cast<size_t>(frame.node)].value;
    const int32_t count = ChildCount(value);
    while (frame.next_child < count && !GetsNode(ChildAt(value, frame.next_child), value.Kind())) {
      ++frame.next_child;
    }
    if (frame.next_child == count) {
      stack.pop_back();
      continue;
    }
    const int32_t source = frame.next_child++;
    const int32_t child = AddNode(ChildAt(value, source), frame.node, source);
    stack.push_back({child, 0});  // invalidates frame
  }
}

int32_t ElementTree::AddNode(const ujson::TZAbstractObject* value, int32_t parent, int32_t source) {
  const auto index = static_cast<int32_t>(nodes_.size());
  ElementNode node;
  node.value = value;
  node.parent = parent;
  node.source = source;
  if (parent >= 0) {
    auto& siblings = nodes_[static_cast<size_t>(parent)].children;
    node.row = static_cast<int32_t>(siblings.size());
    siblings.push_back(index);
  }
  nodes_.push_back(std::move(node));
  return index;
}

}  // namespace vantory
