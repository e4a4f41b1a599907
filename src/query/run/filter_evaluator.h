// Decides filter expressions for one candidate node at a time.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "parse/query_ast.h"

namespace ujson {
class TZAbstractObject;
}  // namespace ujson

namespace ujson::query::detail {

class FilterEvaluator {
 public:
  // With cancel, the queries inside filters stop soon after it is set.
  explicit FilterEvaluator(const TZAbstractObject& root,
                           const std::atomic<bool>* cancel = nullptr) noexcept
      : root_(root), cancel_(cancel) {}

  // Whether the filter holds with current as @.
  bool Test(const LogicalExpr& filter, const TZAbstractObject& current);

 private:
  struct Value;

  bool CompareOperands(const LogicalExpr& comparison, const TZAbstractObject& current);
  Value Evaluate(const Operand& operand, const TZAbstractObject& current);
  Value CallForValue(const FunctionCall& call, const TZAbstractObject& current);
  bool CallForTest(const FunctionCall& call, const TZAbstractObject& current);
  bool Compare(CompareOp op, const Value& left, const Value& right) const;
  const TZAbstractObject* SingularNode(const QueryPath& query, const TZAbstractObject& current);
  std::size_t CountNodes(const QueryPath& query, const TZAbstractObject& current,
                         const TZAbstractObject** only);
  const re2::RE2* Pattern(std::string_view pattern);

  const TZAbstractObject& root_;
  const std::atomic<bool>* cancel_;
  // Patterns that come from the document, compiled once each.
  std::unordered_map<std::string, std::shared_ptr<const re2::RE2>> patterns_;
};

}  // namespace ujson::query::detail
