// Runs a query's segments over a document, node by node, in nodelist order.
#include "run/path_runner.h"

#include <ujson/children.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include <algorithm>

#include "run/filter_evaluator.h"

namespace ujson::query::detail {

void PathRunner::Run(const QueryPath& query, Node start, FlatList<Node>& out) {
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
    FlatList<Node>& target = last ? out : next;
    next.clear();
    for (Node node : current) {
      ThrowIfCancelled();
      ApplySegment(query.segments[i], node, target);
    }
    if (!last) std::swap(current, next);
  }
}

void PathRunner::ThrowIfCancelled() const {
  if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) throw Cancelled{};
}

void PathRunner::ApplySegment(const Segment& segment, Node input, FlatList<Node>& out) {
  if (segment.descendant) {
    WalkDescendants(segment, input, out);
    return;
  }
  const Container container = ContainerOf(*input.value);
  if (container.count == 0) return;  // no selector selects from scalars or empty containers
  for (const Selector& selector : segment.selectors) ApplySelector(selector, input, container, out);
}

PathRunner::Container PathRunner::ContainerOf(const TZAbstractObject& value) noexcept {
  switch (value.Kind()) {
    case ValueKind::kObject: {
      const auto* object = static_cast<const TJSONObject*>(&value);
      return {object, nullptr, object->Count()};
    }
    case ValueKind::kArray: {
      const auto* array = static_cast<const TJSONArray*>(&value);
      return {nullptr, array, array->Count()};
    }
    default:
      return {};
  }
}

// A frame for a container with children, or nothing for any other value.
std::optional<PathRunner::WalkFrame> PathRunner::FrameOf(const TZAbstractObject* value,
                                                         uint32_t step, int32_t index) {
  const Container container = ContainerOf(*value);
  if (container.count == 0) return std::nullopt;
  // Numbers have no children to visit.
  int32_t first = 0;
  if (container.array != nullptr) {
    const ValueKind items = container.array->ItemKind();
    if (items == ValueKind::kInteger || items == ValueKind::kDouble) first = container.count;
  }
  for (int32_t ahead = first; ahead < first + kPrefetchAhead; ++ahead)
    container.PrefetchChild(ahead);
  return WalkFrame{value, container, step, index, first};
}

// The input node, then every node below it, each before its children, in
// text order; selectors select only from containers, so only containers are
// visited.
void PathRunner::WalkDescendants(const Segment& segment, Node input, FlatList<Node>& out) {
  std::optional<WalkFrame> first = FrameOf(input.value, input.step, 0);
  if (!first) return;
  const std::size_t base = walk_.size();
  walk_.push_back(*first);
  Node top{input.value, kPendingStep};
  for (const Selector& selector : segment.selectors)
    ApplySelector(selector, top, first->container, out);
  while (walk_.size() > base) {
    ThrowIfCancelled();
    WalkFrame& frame = walk_.back();
    if (frame.next_child >= frame.container.count) {
      walk_.pop_back();
      continue;
    }
    const int32_t index = frame.next_child++;
    frame.container.PrefetchChild(index + kPrefetchAhead);
    const TZAbstractObject* child = frame.container.Child(index);
    if (child == nullptr) continue;
    std::optional<WalkFrame> next = FrameOf(child, kPendingStep, index);
    if (!next) continue;
    walk_.push_back(*next);
    Node node{child, kPendingStep};
    for (const Selector& selector : segment.selectors)
      ApplySelector(selector, node, next->container, out);
  }
}

void PathRunner::ApplySelector(const Selector& selector, Node& input, const Container& container,
                               FlatList<Node>& out) {
  switch (selector.kind) {
    case Selector::Kind::kName:
      if (container.object != nullptr) SelectName(selector.name, input, *container.object, out);
      return;
    case Selector::Kind::kWildcard:
      for (int32_t i = 0; i < container.count; ++i) Emit(input, i, container.Child(i), out);
      return;
    case Selector::Kind::kIndex:
      if (container.array != nullptr) SelectIndex(selector.index, input, *container.array, out);
      return;
    case Selector::Kind::kSlice:
      if (container.array != nullptr) SelectSlice(selector, input, *container.array, out);
      return;
    case Selector::Kind::kFilter:
      SelectFiltered(*selector.filter, input, container, out);
      return;
  }
}

void PathRunner::SelectName(std::string_view name, Node& input, const TJSONObject& object,
                            FlatList<Node>& out) {
  const int32_t count = object.Count();
  for (int32_t i = 0; i < count; ++i) {
    const std::string_view key = object.KeyAt(i);
    if (key.size() == name.size() && key == name) {
      Emit(input, i, object.ValueAt(i), out);
      return;
    }
  }
}

void PathRunner::SelectIndex(int64_t index, Node& input, const TJSONArray& array,
                             FlatList<Node>& out) {
  const int64_t count = array.Count();
  const int64_t position = index < 0 ? count + index : index;
  if (position < 0 || position >= count) return;
  const auto at = static_cast<int32_t>(position);
  Emit(input, at, array.Find(at), out);
}

void PathRunner::SelectSlice(const Selector& slice, Node& input, const TJSONArray& array,
                             FlatList<Node>& out) {
  const int64_t count = array.Count();
  const int64_t step = slice.step;
  if (step == 0) return;
  const auto normalize = [count](int64_t i) { return i >= 0 ? i : count + i; };
  const int64_t start = slice.start ? normalize(*slice.start) : (step > 0 ? 0 : count - 1);
  const int64_t end = slice.end ? normalize(*slice.end) : (step > 0 ? count : -count - 1);
  if (step > 0) {
    const int64_t lower = std::clamp<int64_t>(start, 0, count);
    const int64_t upper = std::clamp<int64_t>(end, 0, count);
    for (int64_t i = lower; i < upper; i += step) {
      const auto at = static_cast<int32_t>(i);
      Emit(input, at, array.Find(at), out);
    }
  } else {
    const int64_t upper = std::clamp<int64_t>(start, -1, count - 1);
    const int64_t lower = std::clamp<int64_t>(end, -1, count - 1);
    for (int64_t i = upper; lower < i; i += step) {
      const auto at = static_cast<int32_t>(i);
      Emit(input, at, array.Find(at), out);
    }
  }
}

void PathRunner::SelectFiltered(const LogicalExpr& filter, Node& input, const Container& container,
                                FlatList<Node>& out) {
  for (int32_t i = 0; i < container.count; ++i) {
    container.PrefetchChild(i + kPrefetchAhead);
    const TZAbstractObject* child = container.Child(i);
    if (child == nullptr) child = JsonNull;
    if (filters_.Test(filter, *child)) Emit(input, i, child, out);
  }
}

void PathRunner::Emit(Node& parent, int32_t index, const TZAbstractObject* child,
                      FlatList<Node>& out) {
  // An item left out of an array reads as null, as the writers write it.
  if (child == nullptr) child = JsonNull;
  if (steps_ == nullptr) {
    out.push_back({child, kRootStep});
    return;
  }
  const uint32_t parent_step = StepOf(parent);
  steps_->push_back({parent.value, parent_step, index});
  out.push_back({child, static_cast<uint32_t>(steps_->size() - 1)});
}

// A pending node is the top of the walk, and the walk is the chain of its
// ancestors: the frames above the last one recorded are recorded now.
uint32_t PathRunner::StepOf(Node& node) {
  if (node.step != kPendingStep) return node.step;
  std::size_t recorded = walk_.size() - 1;
  while (walk_[recorded].step == kPendingStep) --recorded;
  for (std::size_t at = recorded + 1; at < walk_.size(); ++at) {
    steps_->push_back({walk_[at - 1].value, walk_[at - 1].step, walk_[at].index});
    walk_[at].step = static_cast<uint32_t>(steps_->size() - 1);
  }
  node.step = walk_.back().step;
  return node.step;
}

}  // namespace ujson::query::detail
