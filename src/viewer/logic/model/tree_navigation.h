// From a place in the document to what the tree and the list show of it, and
// moves between nodes.
#pragma once

#include <cstdint>
#include <span>

#include "model/document_path.h"
#include "model/element_tree.h"

namespace vantory {

// What to select for a member or item of the document.
struct NavigationTarget {
  int32_t node = -1;           // the node to select: the nearest container on the path that has one
  int32_t row = -1;            // the list row of that node that leads there; -1 for the node itself
  bool row_is_target = false;  // whether that row is the member or item itself
  // Steps of the path down to node: the rest of the path lies inside the node's
  // text (see MemberLines::PathSpan).
  int32_t depth = 0;
  bool operator==(const NavigationTarget& other) const = default;
};

// For the member or item at path (a match's path, say). The path's last step is
// always a row of its container, even when the member's value has a node of its
// own: a key is shown in its container's list. An empty tree gives node -1.
NavigationTarget NavigationFor(const ElementTree& tree, std::span<const PathStep> path);

// The node above node, or -1 at the top.
int32_t ParentNode(const ElementTree& tree, int32_t node);
// The node of the value in row of node's list (the member or item at that
// position), or -1 when that value has no node.
int32_t NodeForRow(const ElementTree& tree, int32_t node, int32_t row);

// The node that stands for the value at path, or -1 when the path leads to no
// node. A member is found by its key: at the step's position, or else wherever
// its object has that key now (a file read again may have moved it).
int32_t NodeAtPath(const ElementTree& tree, std::span<const PathStep> path);

// The path of the value a node stands for.
DocumentPath NodePath(const ElementTree& tree, int32_t node);
// The path of row's member or item in node's list.
DocumentPath RowPath(const ElementTree& tree, int32_t node, int32_t row);

}  // namespace vantory
