// JSONPath queries (RFC 9535) over the library's values.
#include "ujson/query/query.h"

#include "parse/query_ast.h"
#include "parse/query_parser.h"
#include "run/filter_evaluator.h"
#include "run/indexed_tree.h"
#include "run/parsed_tree.h"
#include "run/path_runner.h"

namespace ujson::query {

Query::Query(std::unique_ptr<detail::QueryPath> path) noexcept : path_(std::move(path)) {}
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;
Query::~Query() = default;

Query Query::Parse(std::string_view text) { return Query(detail::ParseQuery(text)); }

namespace {

// Runs path over the tree from root into result, its nodes and (unless
// dropped) their steps.
template <typename Tree, typename List>
void RunInto(const detail::QueryPath& path, const Tree& tree, typename Tree::NodeRef root,
             List& result, const std::atomic<bool>* cancel) {
  detail::FilterEvaluator<Tree> filters(tree, root, cancel);
  detail::PathRunner<Tree> runner(tree, filters, result.HasPaths() ? &result.Steps() : nullptr,
                                  cancel);
  runner.Run(path, {root, kRootStep}, result.Nodes());
}

template <typename Tree, typename List>
std::optional<List> RunCancellable(const detail::QueryPath& path, const Tree& tree,
                                   typename Tree::NodeRef root, List result,
                                   const std::atomic<bool>& cancel) {
  try {
    RunInto(path, tree, root, result, &cancel);
  } catch (const detail::Cancelled&) {
    return std::nullopt;
  }
  return result;
}

}  // namespace

NodeList Query::Select(const TZAbstractObject& root) const {
  NodeList result;
  RunInto(*path_, detail::ParsedTree{}, &root, result, nullptr);
  return result;
}

NodeList Query::SelectValues(const TZAbstractObject& root) const {
  NodeList result;
  result.DropPaths();
  RunInto(*path_, detail::ParsedTree{}, &root, result, nullptr);
  return result;
}

std::optional<NodeList> Query::Select(const TZAbstractObject& root,
                                      const std::atomic<bool>& cancel) const {
  return RunCancellable(*path_, detail::ParsedTree{}, &root, NodeList{}, cancel);
}

IndexedNodeList Query::Select(const JsonIndex& index) const {
  IndexedNodeList result(index);
  RunInto(*path_, detail::IndexedTree(index), index.Root(), result, nullptr);
  return result;
}

std::optional<IndexedNodeList> Query::Select(const JsonIndex& index,
                                             const std::atomic<bool>& cancel) const {
  return RunCancellable(*path_, detail::IndexedTree(index), index.Root(), IndexedNodeList(index),
                        cancel);
}

}  // namespace ujson::query
