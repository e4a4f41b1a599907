// Runs a query's segments over a document, node by node, in nodelist order.
#include "run/path_runner.h"

#include <algorithm>

#include "run/filter_evaluator.h"
#include "run/indexed_tree.h"
#include "run/parsed_tree.h"

namespace ujson::query::detail {

template <typename Tree>
void PathRunner<Tree>::Run(const QueryPath& query, Node start, FlatList<Node>& out) {
  // A query with no segments, such as $ alone, selects its start node.
  if (query.segments.empty()) {
    out.push_back(start);
    return;
  }
  // One list per segment: each segment's nodes are the next one's inputs.
  FlatList<Node> current;
  current.push_back(start);
  FlatList<Node> next;
  for (std::size_t i = 0; i < query.segments.size(); ++i) {
    const bool last = i + 1 == query.segments.size();
    // The last segment appends straight to out, which is not cleared, so nodes already in it stay
    // ahead of these.
    FlatList<Node>& target = last ? out : next;
    // After a swap, next holds the inputs of the round before, so it is emptied first.
    next.clear();
    for (Node node : current) {
      ThrowIfCancelled();
      ApplySegment(query.segments[i], node, target);
    }
    if (!last) std::swap(current, next);
  }
}

template <typename Tree>
void PathRunner<Tree>::ThrowIfCancelled() const {
  if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) throw Cancelled{};
}

template <typename Tree>
void PathRunner<Tree>::ApplySegment(const Segment& segment, Node input, FlatList<Node>& out) {
  if (segment.descendant) {
    WalkDescendants(segment, input, out);
    return;
  }
  const Container container = tree_.Open(input.value);
  if (container.count == 0) return;  // no selector selects from scalars or empty containers
  // Selectors apply in the order written and duplicates stay: [0,0] emits item 0 twice.
  for (const Selector& selector : segment.selectors) ApplySelector(selector, input, container, out);
}

// A frame for a container with children, or nothing for any other value.
template <typename Tree>
auto PathRunner<Tree>::FrameOf(NodeRef value, uint32_t step, Index index) const
    -> std::optional<WalkFrame> {
  const Container container = tree_.Open(value);
  if (container.count == 0) return std::nullopt;
  // For a ParsedTree array of numbers, FirstWalked is count. The frame is still made and the
  // selectors still apply to the array, but none of its items is visited.
  const Index first = Tree::FirstWalked(container);
  for (Index ahead = first; ahead < first + kPrefetchAhead; ++ahead)
    Tree::Prefetch(container, ahead);
  return WalkFrame{value, container, step, index, first, {}};
}

// The input node, then every node below it, each before its children, in
// text order; selectors select only from containers, so only containers are
// visited.
template <typename Tree>
void PathRunner<Tree>::WalkDescendants(const Segment& segment, Node input, FlatList<Node>& out) {
  std::optional<WalkFrame> first = FrameOf(input.value, input.step, 0);
  if (!first) return;
  const std::size_t base = walk_.size();
  walk_.push_back(*first);
  Node top{input.value, kPendingStep};
  // The input's own children are selected before any descendant's, and each frame's selectors run
  // before its siblings are read. So $..x on {"a":{"x":1},"x":2} gives 2, then 1.
  for (const Selector& selector : segment.selectors)
    ApplySelector(selector, top, first->container, out);
  while (walk_.size() > base) {
    ThrowIfCancelled();
    WalkFrame& frame = walk_.back();
    // An exhausted frame is popped, and its parent resumes at its next_child.
    if (frame.next_child >= frame.container.count) {
      walk_.pop_back();
      continue;
    }
    const Index index = frame.next_child++;
    Tree::Prefetch(frame.container, index + kPrefetchAhead);
    const NodeRef child = tree_.ChildAt(frame.container, index, frame.cursor);
    if (Tree::IsAbsent(child)) continue;
    std::optional<WalkFrame> next = FrameOf(child, kPendingStep, index);
    if (!next) continue;
    walk_.push_back(*next);
    // The pending step means this node's path is recorded only if a selector emits from it.
    Node node{child, kPendingStep};
    for (const Selector& selector : segment.selectors)
      ApplySelector(selector, node, next->container, out);
  }
}

template <typename Tree>
void PathRunner<Tree>::ApplySelector(const Selector& selector, Node& input,
                                     const Container& container, FlatList<Node>& out) {
  switch (selector.kind) {
    case Selector::Kind::kName:
      if (container.IsObject()) SelectName(selector.name, input, container, out);
      return;
    case Selector::Kind::kWildcard: {
      Cursor cursor{};
      // A wildcard emits every child of an object or array; Emit turns a left-out item into null.
      for (Index i = 0; i < container.count; ++i)
        Emit(input, i, tree_.ChildAt(container, i, cursor), out);
      return;
    }
    case Selector::Kind::kIndex:
      if (container.IsArray()) SelectIndex(selector.index, input, container, out);
      return;
    case Selector::Kind::kSlice:
      if (container.IsArray()) SelectSlice(selector, input, container, out);
      return;
    case Selector::Kind::kFilter:
      SelectFiltered(*selector.filter, input, container, out);
      return;
  }
}

template <typename Tree>
void PathRunner<Tree>::SelectName(std::string_view name, Node& input, const Container& object,
                                  FlatList<Node>& out) {
  Cursor cursor{};
  // Only the first matching key is selected, so later duplicate keys never are.
  for (Index i = 0; i < object.count; ++i) {
    if (tree_.KeyIs(object, i, cursor, name)) {
      Emit(input, i, tree_.ChildAt(object, i, cursor), out);
      return;
    }
  }
}

template <typename Tree>
void PathRunner<Tree>::SelectIndex(int64_t index, Node& input, const Container& array,
                                   FlatList<Node>& out) {
  const int64_t count = array.count;
  // Example: -1 on 5 items is 4. -6 gives -1 and 5 is past the end, so both select nothing.
  const int64_t position = index < 0 ? count + index : index;
  if (position < 0 || position >= count) return;
  const auto at = static_cast<Index>(position);
  Cursor cursor{};
  Emit(input, at, tree_.ChildAt(array, at, cursor), out);
}

template <typename Tree>
void PathRunner<Tree>::SelectSlice(const Selector& slice, Node& input, const Container& array,
                                   FlatList<Node>& out) {
  const int64_t count = array.count;
  const int64_t step = slice.step;
  if (step == 0) return;
  const auto normalize = [count](int64_t i) { return i >= 0 ? i : count + i; };
  const int64_t start = slice.start ? normalize(*slice.start) : (step > 0 ? 0 : count - 1);
  // The default end for a negative step, -count - 1, is not normalized, so clamping makes it -1
  // and the walk reaches item 0.
  const int64_t end = slice.end ? normalize(*slice.end) : (step > 0 ? count : -count - 1);
  Cursor cursor{};
  if (step > 0) {
    // Example: [1:10:2] on 5 items clamps 10 to 5 and selects 1 and 3, and [-10:2] clamps start -5
    // to 0.
    const int64_t lower = std::clamp<int64_t>(start, 0, count);
    const int64_t upper = std::clamp<int64_t>(end, 0, count);
    for (int64_t i = lower; i < upper; i += step) {
      const auto at = static_cast<Index>(i);
      Emit(input, at, tree_.ChildAt(array, at, cursor), out);
    }
  } else {
    // Example: [::-1] on 3 items gives upper 2 and lower -1, so it selects 2, 1 and 0.
    const int64_t upper = std::clamp<int64_t>(start, -1, count - 1);
    const int64_t lower = std::clamp<int64_t>(end, -1, count - 1);
    for (int64_t i = upper; lower < i; i += step) {
      const auto at = static_cast<Index>(i);
      Emit(input, at, tree_.ChildAt(array, at, cursor), out);
    }
  }
}

template <typename Tree>
void PathRunner<Tree>::SelectFiltered(const LogicalExpr& filter, Node& input,
                                      const Container& container, FlatList<Node>& out) {
  Cursor cursor{};
  for (Index i = 0; i < container.count; ++i) {
    Tree::Prefetch(container, i + kPrefetchAhead);
    // A left-out item is tested as null, with @ bound to it.
    const NodeRef child = Tree::OrNull(tree_.ChildAt(container, i, cursor));
    if (filters_.Test(filter, child)) Emit(input, i, child, out);
  }
}

template <typename Tree>
void PathRunner<Tree>::Emit(Node& parent, Index index, NodeRef child, FlatList<Node>& out) {
  child = Tree::OrNull(child);
  // With no step list, every node carries kRootStep and no path is kept.
  if (steps_ == nullptr) {
    out.push_back({child, kRootStep});
    return;
  }
  const uint32_t parent_step = StepOf(parent);
  // Each step names the parent's node, the parent's step and the child's index. The child's step
  // is the new entry's position.
  steps_->push_back({parent.value, parent_step, index});
  out.push_back({child, static_cast<uint32_t>(steps_->size() - 1)});
}

// A pending node is the top of the walk, and the walk is the chain of its
// ancestors: the frames above the last one recorded are recorded now.
template <typename Tree>
uint32_t PathRunner<Tree>::StepOf(Node& node) {
  if (node.step != kPendingStep) return node.step;
  // This walks down from the top to the nearest frame with a recorded step; the bottom frame
  // carries the input's step.
  std::size_t recorded = walk_.size() - 1;
  while (walk_[recorded].step == kPendingStep) --recorded;
  for (std::size_t at = recorded + 1; at < walk_.size(); ++at) {
    // Each frame above that one gets a step linking it to its parent and keeps it, so later emits
    // from it or below reuse it. Example: over a root frame at step 7, a at index 0 and b at index
    // 2 are recorded as (root,7,0) = N and (a,N,2) = N+1.
    steps_->push_back({walk_[at - 1].value, walk_[at - 1].step, walk_[at].index});
    walk_[at].step = static_cast<uint32_t>(steps_->size() - 1);
  }
  node.step = walk_.back().step;
  return node.step;
}

template class PathRunner<ParsedTree>;
template class PathRunner<IndexedTree>;

}  // namespace ujson::query::detail
