// From a place in the document to what the tree and the list show of it.
#include "model/tree_navigation.h"

#include <ujson/json_object.h>

#include <algorithm>

namespace vantory {
namespace {

// The step from a container to its member or item at position.
PathStep StepInto(const ujson::TZAbstractObject& container, int32_t position) {
  if (container.Kind() == ujson::ValueKind::kObject) {
    return PathStep::Member(container.As<ujson::TJSONObject>()->KeyAt(position), position);
  }
  return PathStep::Item(position);
}

}  // namespace

NavigationTarget NavigationFor(const ElementTree& tree, std::span<const PathStep> path) {
  if (tree.Empty()) return {};
  NavigationTarget target{0, -1, false, 0};
  for (size_t i = 0; i < path.size(); ++i) {
    const bool last = i + 1 == path.size();
    const int32_t child = last ? -1 : NodeForRow(tree, target.node, path[i].index);
    if (child < 0) return {target.node, path[i].index, last, target.depth};
    target.node = child;
    ++target.depth;
  }
  return target;
}

int32_t ParentNode(const ElementTree& tree, int32_t node) {
  if (node < 0 || node >= tree.Size()) return -1;
  return tree.Node(node).parent;
}

int32_t NodeForRow(const ElementTree& tree, int32_t node, int32_t row) {
  if (node < 0 || node >= tree.Size()) return -1;
  // Children come in member order, so their positions ascend.
  int32_t low = 0;
  int32_t high = tree.ChildCount(node);
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (tree.Node(tree.Child(node, middle)).source < row) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == tree.ChildCount(node)) return -1;
  const int32_t child = tree.Child(node, low);
  return tree.Node(child).source == row ? child : -1;
}

DocumentPath NodePath(const ElementTree& tree, int32_t node) {
  DocumentPath path;
  if (node < 0 || node >= tree.Size()) return path;
  for (int32_t at = node; tree.Node(at).parent >= 0; at = tree.Node(at).parent) {
    const ElementNode& element = tree.Node(at);
    path.push_back(StepInto(*tree.Node(element.parent).value, element.source));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

DocumentPath RowPath(const ElementTree& tree, int32_t node, int32_t row) {
  DocumentPath path = NodePath(tree, node);
  if (node >= 0 && node < tree.Size()) path.push_back(StepInto(*tree.Node(node).value, row));
  return path;
}

}  // namespace vantory
