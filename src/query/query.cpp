// JSONPath queries (RFC 9535) over the library's values.
#include "ujson/query/query.h"

#include "parse/query_ast.h"
#include "parse/query_parser.h"
#include "run/filter_evaluator.h"
#include "run/path_runner.h"

namespace ujson::query {

Query::Query(std::unique_ptr<detail::QueryPath> path) noexcept : path_(std::move(path)) {}
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;
Query::~Query() = default;

Query Query::Parse(std::string_view text) { return Query(detail::ParseQuery(text)); }

NodeList Query::Select(const TZAbstractObject& root) const {
  NodeList result;
  detail::FilterEvaluator filters(root);
  detail::PathRunner runner(filters, &result.Steps());
  runner.Run(*path_, {&root, kRootStep}, result.Nodes());
  return result;
}

NodeList Query::SelectValues(const TZAbstractObject& root) const {
  NodeList result;
  result.DropPaths();
  detail::FilterEvaluator filters(root);
  detail::PathRunner runner(filters, nullptr);
  runner.Run(*path_, {&root, kRootStep}, result.Nodes());
  return result;
}

std::optional<NodeList> Query::Select(const TZAbstractObject& root,
                                      const std::atomic<bool>& cancel) const {
  NodeList result;
  detail::FilterEvaluator filters(root, &cancel);
  detail::PathRunner runner(filters, &result.Steps(), &cancel);
  try {
    runner.Run(*path_, {&root, kRootStep}, result.Nodes());
  } catch (const detail::Cancelled&) {
    return std::nullopt;
  }
  return result;
}

}  // namespace ujson::query
