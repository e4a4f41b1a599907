// The result of a query: the selected values in order, each with its location.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "flat_list.h"

namespace ujson {
class TZAbstractObject;
}  // namespace ujson

namespace ujson::query {

// Where a node lies, one step per member or item from the root. Steps are
// shared: a node's location is its last step, which names its parent's.
struct PathStep {
  const TZAbstractObject* container;  // the object or array the step goes into
  uint32_t parent;                    // the container's own step, or kRootStep
  int32_t index;                      // the member's or item's position
};
inline constexpr uint32_t kRootStep = UINT32_MAX;

// Selected nodes in the order of the query's nodelist. Values are not copied:
// they belong to the document the query ran over, which must outlive the list.
// Paths cost a step per node and are written out only when asked for.
class NodeList {
 public:
  struct Node {
    const TZAbstractObject* value;
    uint32_t step;
  };

  std::size_t Size() const noexcept { return nodes_.size(); }
  bool Empty() const noexcept { return nodes_.empty(); }
  const TZAbstractObject& Value(std::size_t i) const noexcept { return *nodes_[i].value; }
  // Whether each node's path was kept: Path, AppendPath and Positions are
  // only for a list that has them.
  bool HasPaths() const noexcept { return has_paths_; }
  // The normalized path of the node, e.g. $['store']['book'][0].
  std::string Path(std::size_t i) const;
  void AppendPath(std::size_t i, std::string& out) const;
  // The node's place as a walk from the root takes it: the member's position
  // or the item's index at each level.
  std::vector<int32_t> Positions(std::size_t i) const;

  // For the evaluator.
  FlatList<Node>& Nodes() noexcept { return nodes_; }
  FlatList<PathStep>& Steps() noexcept { return steps_; }
  void DropPaths() noexcept { has_paths_ = false; }

 private:
  FlatList<Node> nodes_;
  FlatList<PathStep> steps_;
  bool has_paths_ = true;
};

// Appends a member name as a normalized path writes it: in single quotes,
// with \b \f \n \r \t \' \\ and \u00xx for the other control characters.
void AppendNormalizedName(std::string_view name, std::string& out);

}  // namespace ujson::query
