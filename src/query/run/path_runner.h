// Runs a query's segments over a document, node by node, in nodelist order.
#pragma once

#include <ujson/json_array.h>
#include <ujson/json_object.h>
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

class FilterEvaluator;

class PathRunner {
 public:
  using Node = NodeList::Node;

  // With steps, every node selected gets its location recorded there;
  // without, nodes carry no location (as inside filters).
  // With cancel, a run raises Cancelled soon after it is set.
  PathRunner(FilterEvaluator& filters, FlatList<PathStep>* steps,
             const std::atomic<bool>* cancel = nullptr) noexcept
      : filters_(filters), steps_(steps), cancel_(cancel) {}

  // Appends to out the nodes query's segments select from start.
  void Run(const QueryPath& query, Node start, FlatList<Node>& out);

 private:
  // A node of a descendant walk whose step is recorded only once one of its
  // children is selected.
  static constexpr uint32_t kPendingStep = UINT32_MAX - 1;

  // A value seen as a container: its kind asked once, not by every selector.
  struct Container {
    const TJSONObject* object = nullptr;
    const TJSONArray* array = nullptr;
    int32_t count = 0;  // 0 for scalars

    // A member's value or an item; nullptr for an item left out.
    const TZAbstractObject* Child(int32_t index) const noexcept {
      return object != nullptr ? object->ValueAt(index) : array->Find(index);
    }
    // Asks the cache for a child a few places ahead of the one being read:
    // reading each child's kind is what a walk waits for most.
    void PrefetchChild(int32_t index) const noexcept {
      if (index < count) __builtin_prefetch(Child(index));
    }
  };
  // How far ahead of the child being read the next one is asked for.
  static constexpr int32_t kPrefetchAhead = 4;

  struct WalkFrame {
    const TZAbstractObject* value;
    Container container;
    uint32_t step;
    int32_t index;       // within the parent
    int32_t next_child;  // the next child to visit
  };

  static Container ContainerOf(const TZAbstractObject& value) noexcept;
  static std::optional<WalkFrame> FrameOf(const TZAbstractObject* value, uint32_t step,
                                          int32_t index);
  void ApplySegment(const Segment& segment, Node input, FlatList<Node>& out);
  void WalkDescendants(const Segment& segment, Node input, FlatList<Node>& out);
  void ApplySelector(const Selector& selector, Node& input, const Container& container,
                     FlatList<Node>& out);
  void SelectName(std::string_view name, Node& input, const TJSONObject& object,
                  FlatList<Node>& out);
  void SelectIndex(int64_t index, Node& input, const TJSONArray& array, FlatList<Node>& out);
  void SelectSlice(const Selector& slice, Node& input, const TJSONArray& array,
                   FlatList<Node>& out);
  void SelectFiltered(const LogicalExpr& filter, Node& input, const Container& container,
                      FlatList<Node>& out);
  void Emit(Node& parent, int32_t index, const TZAbstractObject* child, FlatList<Node>& out);
  uint32_t StepOf(Node& node);

  void ThrowIfCancelled() const;

  FilterEvaluator& filters_;
  FlatList<PathStep>* steps_;
  const std::atomic<bool>* cancel_;
  std::vector<WalkFrame> walk_;
};

}  // namespace ujson::query::detail
