// From a place in the document to what the tree and the list show of it.
#include "model/tree_navigation.h"

#include <algorithm>

namespace vantory {
namespace {

// The step from a container to its member or item at position.
PathStep StepInto(const ShownDocument& document, ValueHandle container, int32_t position) {
  if (document.Kind(container) == ujson::ValueKind::kObject) {
    const ChildRef member = document.Child(container, static_cast<std::size_t>(position));
    return PathStep::Member(document.Key(container, member), position);
  }
  return PathStep::Item(position);
}

// The position of the member keyed key in object, or -1.
int32_t PositionOfKey(const ShownDocument& document, ValueHandle object, std::string_view key) {
  const std::size_t count = document.Count(object);
  if (count == 0) return -1;
  ChildRef member = document.Child(object, 0);
  for (;;) {
    if (document.Key(object, member) == key) return static_cast<int32_t>(member.index);
    if (member.index + 1 == count) return -1;
    member = document.NextChild(object, member);
  }
}

// The position in container that step leads to, or -1.
int32_t RowOfStep(const ShownDocument& document, ValueHandle container, const PathStep& step) {
  if (document.Kind(container) == ujson::ValueKind::kObject) {
    if (!step.member) return -1;
    const auto at = static_cast<std::size_t>(step.index);
    if (step.index >= 0 && at < document.Count(container) &&
        document.Key(container, document.Child(container, at)) == step.key) {
      return step.index;
    }
    // Keys compare exactly here: a path names one member, whatever its case.
    return PositionOfKey(document, container, step.key);
  }
  return step.member ? -1 : step.index;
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
  const int32_t count = tree.ChildCount(node);
  // Where every member has a node (records, lines), the row is the child's place.
  if (row >= 0 && row < count && tree.Node(tree.Child(node, row)).source == row) {
    return tree.Child(node, row);
  }
  // Children come in member order, so their positions ascend.
  int32_t low = 0;
  int32_t high = count;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (tree.Node(tree.Child(node, middle)).source < row) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == count) return -1;
  const int32_t child = tree.Child(node, low);
  return tree.Node(child).source == row ? child : -1;
}

int32_t NodeAtPath(const ElementTree& tree, std::span<const PathStep> path) {
  if (tree.Empty()) return -1;
  int32_t node = 0;
  for (const PathStep& step : path) {
    const int32_t row = RowOfStep(*tree.Document(), tree.Node(node).value, step);
    node = row < 0 ? -1 : NodeForRow(tree, node, row);
    if (node < 0) return -1;
  }
  return node;
}

DocumentPath NodePath(const ElementTree& tree, int32_t node) {
  DocumentPath path;
  if (node < 0 || node >= tree.Size()) return path;
  for (int32_t at = node; tree.Node(at).parent >= 0; at = tree.Node(at).parent) {
    const ElementNode& element = tree.Node(at);
    path.push_back(StepInto(*tree.Document(), tree.Node(element.parent).value, element.source));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

DocumentPath RowPath(const ElementTree& tree, int32_t node, int32_t row) {
  DocumentPath path = NodePath(tree, node);
  if (node >= 0 && node < tree.Size()) {
    path.push_back(StepInto(*tree.Document(), tree.Node(node).value, row));
  }
  return path;
}

}  // namespace vantory
