// The result of a query over an indexed text: the selected nodes in order,
// each with its location.
#pragma once

#include <ujson/json_index.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "flat_list.h"
#include "node_list.h"

namespace ujson::query {

// As PathStep, for a container named by its offset in the indexed text.
struct IndexedPathStep {
  IndexedNode container;
  uint32_t parent;  // the container's own step, or kRootStep
  int64_t index;    // the member's or item's position
};

// Selected nodes in the order of the query's nodelist, each the offset of its
// first character (the index's node). The index must outlive the list.
class IndexedNodeList {
 public:
  struct Node {
    IndexedNode value;
    uint32_t step;
  };

  explicit IndexedNodeList(const JsonIndex& index) noexcept : index_(&index) {}

  std::size_t Size() const noexcept { return nodes_.size(); }
  bool Empty() const noexcept { return nodes_.empty(); }
  IndexedNode Value(std::size_t i) const noexcept { return nodes_[i].value; }
  bool HasPaths() const noexcept { return has_paths_; }
  // The normalized path of the node, e.g. $['store']['book'][0]; each member
  // step reads its key from the text.
  std::string Path(std::size_t i) const;
  void AppendPath(std::size_t i, std::string& out) const;
  // The member's position or the item's index at each level from the root.
  std::vector<int64_t> Positions(std::size_t i) const;

  // For the evaluator.
  FlatList<Node>& Nodes() noexcept { return nodes_; }
  FlatList<IndexedPathStep>& Steps() noexcept { return steps_; }
  void DropPaths() noexcept { has_paths_ = false; }

 private:
  const JsonIndex* index_;
  FlatList<Node> nodes_;
  FlatList<IndexedPathStep> steps_;
  bool has_paths_ = true;
};

}  // namespace ujson::query
