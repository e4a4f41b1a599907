// Decides filter expressions for one candidate node at a time.
#include "run/filter_evaluator.h"

#include <re2/re2.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/values.h>

#include <vector>

#include "compare/json_equality.h"
#include "compare/number_value.h"
#include "run/path_runner.h"
#include "text/iregexp.h"
#include "text/utf8.h"

namespace ujson::query::detail {

// What an operand comes to: nothing (an empty nodelist), a scalar, or a
// container of the document.
struct FilterEvaluator::Value {
  enum class Kind : uint8_t { kNothing, kNull, kBoolean, kNumber, kString, kContainer };
  Kind kind = Kind::kNothing;
  bool boolean = false;
  NumberValue number;
  std::string_view text;
  const TZAbstractObject* container = nullptr;

  static Value OfNode(const TZAbstractObject* node) {
    Value value;
    if (node == nullptr) return value;
    switch (node->Kind()) {
      case ValueKind::kNull:
        value.kind = Kind::kNull;
        break;
      case ValueKind::kBoolean:
        value.kind = Kind::kBoolean;
        value.boolean = static_cast<const Boolean*>(node)->Value();
        break;
      case ValueKind::kInteger:
      case ValueKind::kDouble:
        value.kind = Kind::kNumber;
        value.number = NumberValue::Of(*static_cast<const Number*>(node));
        break;
      case ValueKind::kString:
        value.kind = Kind::kString;
        value.text = static_cast<const String*>(node)->Value();
        break;
      default:
        value.kind = Kind::kContainer;
        value.container = node;
    }
    return value;
  }

  static Value OfLiteral(const Literal& literal) {
    Value value;
    switch (literal.kind) {
      case Literal::Kind::kString:
        value.kind = Kind::kString;
        value.text = literal.text;
        break;
      case Literal::Kind::kNumber:
        value.kind = Kind::kNumber;
        value.number = literal.number;
        break;
      case Literal::Kind::kTrue:
      case Literal::Kind::kFalse:
        value.kind = Kind::kBoolean;
        value.boolean = literal.kind == Literal::Kind::kTrue;
        break;
      case Literal::Kind::kNull:
        value.kind = Kind::kNull;
        break;
    }
    return value;
  }

  static Value OfCount(std::size_t count) {
    Value value;
    value.kind = Kind::kNumber;
    value.number = NumberValue::FromInteger(static_cast<Int128>(count));
    return value;
  }
};

bool FilterEvaluator::Test(const LogicalExpr& filter, const TZAbstractObject& current) {
  switch (filter.kind) {
    case LogicalExpr::Kind::kOr:
      for (const LogicalExpr& term : filter.children)
        if (Test(term, current)) return true;
      return false;
    case LogicalExpr::Kind::kAnd:
      for (const LogicalExpr& term : filter.children)
        if (!Test(term, current)) return false;
      return true;
    case LogicalExpr::Kind::kNot:
      return !Test(filter.children.front(), current);
    case LogicalExpr::Kind::kCompare:
      return CompareOperands(filter, current);
    case LogicalExpr::Kind::kExists:
      return CountNodes(*filter.query, current, nullptr) > 0;
    case LogicalExpr::Kind::kFunction:
      return CallForTest(*filter.function, current);
  }
  return false;
}

// A literal never comes to nothing, and nothing is equal to and ordered with
// nothing else: a side that comes to nothing against a literal settles the
// comparison without the literal. Most candidates of a filter lack the member
// it compares, so this is its commonest case.
bool FilterEvaluator::CompareOperands(const LogicalExpr& comparison,
                                      const TZAbstractObject& current) {
  const Operand& left = *comparison.left;
  const Operand& right = *comparison.right;
  const bool only_not_equal = comparison.op == CompareOp::kNotEqual;
  // A query's node is found before any value is made of it.
  const TZAbstractObject* left_node = nullptr;
  if (left.kind == Operand::Kind::kQuery) {
    left_node = SingularNode(*left.query, current);
    if (left_node == nullptr && right.kind == Operand::Kind::kLiteral) return only_not_equal;
  }
  const Value left_value =
      left.kind == Operand::Kind::kQuery ? Value::OfNode(left_node) : Evaluate(left, current);
  const Value right_value = Evaluate(right, current);
  if (right_value.kind == Value::Kind::kNothing && left.kind == Operand::Kind::kLiteral) {
    return only_not_equal;
  }
  return Compare(comparison.op, left_value, right_value);
}

FilterEvaluator::Value FilterEvaluator::Evaluate(const Operand& operand,
                                                 const TZAbstractObject& current) {
  switch (operand.kind) {
    case Operand::Kind::kLiteral:
      return Value::OfLiteral(operand.literal);
    case Operand::Kind::kQuery:
      return Value::OfNode(SingularNode(*operand.query, current));
    case Operand::Kind::kFunction:
      return CallForValue(*operand.function, current);
  }
  return {};
}

FilterEvaluator::Value FilterEvaluator::CallForValue(const FunctionCall& call,
                                                     const TZAbstractObject& current) {
  const Argument& argument = call.arguments.front();
  switch (call.kind) {
    case FunctionKind::kLength: {
      const Value value = Evaluate(*argument.operand, current);
      if (value.kind == Value::Kind::kString) return Value::OfCount(CountScalars(value.text));
      if (value.kind == Value::Kind::kContainer) {
        const TZAbstractObject& container = *value.container;
        const TJSONObject* object = container.AsObject();
        const int32_t count = object != nullptr ? object->Count() : container.AsArray()->Count();
        return Value::OfCount(static_cast<std::size_t>(count));
      }
      return {};
    }
    case FunctionKind::kCount:
      return Value::OfCount(CountNodes(*argument.operand->query, current, nullptr));
    case FunctionKind::kValue: {
      const TZAbstractObject* only = nullptr;
      if (CountNodes(*argument.operand->query, current, &only) != 1) return {};
      return Value::OfNode(only);
    }
    case FunctionKind::kMatch:
    case FunctionKind::kSearch:
      break;
  }
  return {};
}

bool FilterEvaluator::CallForTest(const FunctionCall& call, const TZAbstractObject& current) {
  // match and search are the only functions with a logical result.
  const Value subject = Evaluate(*call.arguments[0].operand, current);
  if (subject.kind != Value::Kind::kString) return false;
  const re2::RE2* pattern = call.pattern.get();
  if (!call.literal_pattern) {
    const Value text = Evaluate(*call.arguments[1].operand, current);
    if (text.kind != Value::Kind::kString) return false;
    pattern = Pattern(text.text);
  }
  if (pattern == nullptr) return false;
  const re2::StringPiece input(subject.text.data(), subject.text.size());
  return call.kind == FunctionKind::kMatch ? re2::RE2::FullMatch(input, *pattern)
                                           : re2::RE2::PartialMatch(input, *pattern);
}

const re2::RE2* FilterEvaluator::Pattern(std::string_view pattern) {
  constexpr std::size_t kMostPatterns = 64;  // each may hold some megabytes of RE2 state
  const std::string key(pattern);
  if (const auto found = patterns_.find(key); found != patterns_.end()) return found->second.get();
  if (patterns_.size() >= kMostPatterns) patterns_.clear();
  return patterns_.emplace(key, CompileIRegexp(pattern)).first->second.get();
}

bool FilterEvaluator::Compare(CompareOp op, const Value& left, const Value& right) const {
  using Kind = Value::Kind;
  const auto equal = [](const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
      case Kind::kNothing:
      case Kind::kNull:
        return true;
      case Kind::kBoolean:
        return a.boolean == b.boolean;
      case Kind::kNumber:
        return detail::Compare(a.number, b.number) == 0;
      case Kind::kString:
        return a.text == b.text;
      case Kind::kContainer:
        return JsonEqual(*a.container, *b.container);
    }
    return false;
  };
  // Only numbers and strings are ordered; < is false for every other pair.
  const auto less = [](const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::kNumber) return detail::Compare(a.number, b.number) < 0;
    if (a.kind == Kind::kString) return a.text < b.text;
    return false;
  };
  switch (op) {
    case CompareOp::kEqual:
      return equal(left, right);
    case CompareOp::kNotEqual:
      return !equal(left, right);
    case CompareOp::kLess:
      return less(left, right);
    case CompareOp::kLessEqual:
      return less(left, right) || equal(left, right);
    case CompareOp::kGreater:
      return less(right, left);
    case CompareOp::kGreaterEqual:
      return less(right, left) || equal(left, right);
  }
  return false;
}

// A singular query goes straight down, one member or item at a time.
const TZAbstractObject* FilterEvaluator::SingularNode(const QueryPath& query,
                                                      const TZAbstractObject& current) {
  const TZAbstractObject* node = query.absolute ? &root_ : &current;
  for (const Segment& segment : query.segments) {
    const Selector& selector = segment.selectors.front();
    if (selector.kind == Selector::Kind::kName) {
      const TJSONObject* object = node->As<TJSONObject>();
      if (object == nullptr) return nullptr;
      const TZAbstractObject* member = nullptr;
      for (int32_t i = 0; i < object->Count() && member == nullptr; ++i)
        if (object->KeyAt(i) == selector.name) member = object->ValueAt(i);
      node = member;
    } else {
      const TJSONArray* array = node->As<TJSONArray>();
      if (array == nullptr) return nullptr;
      const int64_t count = array->Count();
      const int64_t at = selector.index < 0 ? count + selector.index : selector.index;
      if (at < 0 || at >= count) return nullptr;
      node = array->Find(static_cast<int32_t>(at));
      if (node == nullptr) node = JsonNull;
    }
    if (node == nullptr) return nullptr;
  }
  return node;
}

std::size_t FilterEvaluator::CountNodes(const QueryPath& query, const TZAbstractObject& current,
                                        const TZAbstractObject** only) {
  if (query.IsSingular()) {
    const TZAbstractObject* node = SingularNode(query, current);
    if (only != nullptr) *only = node;
    return node != nullptr ? 1 : 0;
  }
  FlatList<PathRunner::Node> nodes;
  PathRunner runner(*this, nullptr, cancel_);
  runner.Run(query, {query.absolute ? &root_ : &current, kRootStep}, nodes);
  if (only != nullptr && nodes.size() == 1) *only = nodes.front().value;
  return nodes.size();
}

}  // namespace ujson::query::detail
