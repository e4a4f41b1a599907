// Runs a query's segments over a document, node by node, in nodelist order.
#pragma once

#include <ujson/query/flat_list.h>
#include <ujson/query/node_list.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "parse/query_ast.h"

namespace ujson::query::detail {

// A run given up because its caller no longer wants the result.
struct Cancelled {};

template <typename Tree>
class FilterEvaluator;

// Tree is how the document is walked: ParsedTree over values, IndexedTree over
// an indexed text.
template <typename Tree>
class PathRunner {
 public:
  using NodeRef = typename Tree::NodeRef;
  using Index = typename Tree::Index;
  using Node = typename Tree::ListNode;
  using Step = typename Tree::Step;

  // With steps, every node selected gets its location recorded there;
  // without, nodes carry no location (as inside filters).
  // With cancel, a run raises Cancelled soon after it is set.
  PathRunner(const Tree& tree, FilterEvaluator<Tree>& filters, FlatList<Step>* steps,
             const std::atomic<bool>* cancel = nullptr) noexcept
      : tree_(tree), filters_(filters), steps_(steps), cancel_(cancel) {}

  // Appends to out the nodes query's segments select from start.
  void Run(const QueryPath& query, Node start, FlatList<Node>& out);

 private:
  // A node of a descendant walk whose step is recorded only once one of its
  // children is selected.
  static constexpr uint32_t kPendingStep = UINT32_MAX - 1;
  // How far ahead of the child being read the next one is asked for.
  static constexpr Index kPrefetchAhead = 4;

  using Container = typename Tree::Container;
  using Cursor = typename Tree::Cursor;

  struct WalkFrame {
    NodeRef value;
    Container container;
    uint32_t step;
    Index index;       // within the parent
    Index next_child;  // the next child to visit
    [[no_unique_address]] Cursor cursor;
  };

  std::optional<WalkFrame> FrameOf(NodeRef value, uint32_t step, Index index) const;
  void ApplySegment(const Segment& segment, Node input, FlatList<Node>& out);
  void WalkDescendants(const Segment& segment, Node input, FlatList<Node>& out);
  void ApplySelector(const Selector& selector, Node& input, const Container& container,
                     FlatList<Node>& out);
  void SelectName(std::string_view name, Node& input, const Container& object, FlatList<Node>& out);
  void SelectIndex(int64_t index, Node& input, const Container& array, FlatList<Node>& out);
  void SelectSlice(const Selector& slice, Node& input, const Container& array, FlatList<Node>& out);
  void SelectFiltered(const LogicalExpr& filter, Node& input, const Container& container,
                      FlatList<Node>& out);
  void Emit(Node& parent, Index index, NodeRef child, FlatList<Node>& out);
  uint32_t StepOf(Node& node);

  void ThrowIfCancelled() const;

  const Tree& tree_;
  FilterEvaluator<Tree>& filters_;
  FlatList<Step>* steps_;
  const std::atomic<bool>* cancel_;
  std::vector<WalkFrame> walk_;
};

}  // namespace ujson::query::detail
