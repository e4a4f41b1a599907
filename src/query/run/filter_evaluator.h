// Decides filter expressions for one candidate node at a time.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "parse/query_ast.h"

namespace ujson::query::detail {

template <typename Tree>
class FilterEvaluator {
 public:
  using NodeRef = typename Tree::NodeRef;

  // With cancel, the queries inside filters stop soon after it is set.
  FilterEvaluator(const Tree& tree, NodeRef root,
                  const std::atomic<bool>* cancel = nullptr) noexcept
      : tree_(tree), root_(root), cancel_(cancel) {}

  // Whether the filter holds with current as @.
  bool Test(const LogicalExpr& filter, NodeRef current);

 private:
  struct Value;

  bool CompareOperands(const LogicalExpr& comparison, NodeRef current);
  Value Evaluate(const Operand& operand, NodeRef current);
  Value CallForValue(const FunctionCall& call, NodeRef current);
  bool CallForTest(const FunctionCall& call, NodeRef current);
  bool Compare(CompareOp op, const Value& left, const Value& right) const;
  // The node a singular query selects, or Tree::None().
  NodeRef SingularNode(const QueryPath& query, NodeRef current);
  std::size_t CountNodes(const QueryPath& query, NodeRef current, NodeRef* only);
  const re2::RE2* Pattern(std::string_view pattern);

  const Tree& tree_;
  NodeRef root_;
  const std::atomic<bool>* cancel_;
  // Patterns that come from the document, compiled once each.
  std::unordered_map<std::string, std::shared_ptr<const re2::RE2>> patterns_;
};

}  // namespace ujson::query::detail
