// Decides filter expressions for one candidate node at a time.
#include "run/filter_evaluator.h"

#include <re2/re2.h>

#include <vector>

#include "compare/number_value.h"
#include "run/indexed_tree.h"
#include "run/parsed_tree.h"
#include "run/path_runner.h"
#include "text/iregexp.h"
#include "text/utf8.h"

namespace ujson::query::detail {

// What an operand comes to: nothing (an empty nodelist), a scalar, or a
// container of the document.
template <typename Tree>
struct FilterEvaluator<Tree>::Value {
  // kind says which field holds the value: boolean, number, text or container; kNothing and kNull
  // use none. The default, kNothing, is what the methods below return as {}.
  enum class Kind : uint8_t { kNothing, kNull, kBoolean, kNumber, kString, kContainer };
  Kind kind = Kind::kNothing;
  bool boolean = false;
  NumberValue number;
  std::string_view text;
  NodeRef container{};
  // Keeps what number and text point into, for a leaf read from elsewhere.
  [[no_unique_address]] typename Tree::Holder holder{};

  // Tree::None() gives kNothing. Otherwise the leaf kind picks the field. For a number or string
  // the tree may fill holder, and then the value is only good while this Value keeps it.
  static Value OfNode(const Tree& tree, NodeRef node) {
    Value value;
    if (node == Tree::None()) return value;
    using Leaf = typename Tree::Leaf;
    const auto leaf = tree.LeafOf(node);
    switch (leaf) {
      case Leaf::kNull:
        value.kind = Kind::kNull;
        break;
      case Leaf::kTrue:
      case Leaf::kFalse:
        value.kind = Kind::kBoolean;
        value.boolean = leaf == Leaf::kTrue;
        break;
      case Leaf::kNumber:
        value.kind = Kind::kNumber;
        value.number = tree.NumberOf(node, value.holder);
        break;
      case Leaf::kString:
        value.kind = Kind::kString;
        value.text = tree.TextOf(node, value.holder);
        break;
      case Leaf::kContainer:
        value.kind = Kind::kContainer;
        value.container = node;
    }
    return value;
  }

  // text views the literal's characters, so the Value is only good while the literal lives.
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

template <typename Tree>
bool FilterEvaluator<Tree>::Test(const LogicalExpr& filter, NodeRef current) {
  // Or stops at its first true term and and at its first false one. An empty or is false and an
  // empty and is true. Not reads only its first child.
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
      // A singular query costs one walk down. Any other query runs in full, even after a first
      // node is found.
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
template <typename Tree>
bool FilterEvaluator<Tree>::CompareOperands(const LogicalExpr& comparison, NodeRef current) {
  const Operand& left = *comparison.left;
  const Operand& right = *comparison.right;
  const bool only_not_equal = comparison.op == CompareOp::kNotEqual;
  // A query's node is found before any value is made of it.
  NodeRef left_node = Tree::None();
  if (left.kind == Operand::Kind::kQuery) {
    left_node = SingularNode(*left.query, current);
    // Example: for @.price < 10 on a candidate without price, left_node is None and the result is
    // false at once; for @.price != 10 it is true.
    if (left_node == Tree::None() && right.kind == Operand::Kind::kLiteral) return only_not_equal;
  }
  // left_node is reused, so the query is not walked a second time.
  const Value left_value = left.kind == Operand::Kind::kQuery ? Value::OfNode(tree_, left_node)
                                                              : Evaluate(left, current);
  const Value right_value = Evaluate(right, current);
  // This is the mirror case, with the literal on the left. The right side had to be evaluated to
  // learn that it comes to nothing.
  if (right_value.kind == Value::Kind::kNothing && left.kind == Operand::Kind::kLiteral) {
    return only_not_equal;
  }
  // Any other pair reaches Compare, where two sides that both come to nothing are equal: @.a ==
  // @.b holds when @ has neither.
  return Compare(comparison.op, left_value, right_value);
}

template <typename Tree>
auto FilterEvaluator<Tree>::Evaluate(const Operand& operand, NodeRef current) -> Value {
  switch (operand.kind) {
    case Operand::Kind::kLiteral:
      return Value::OfLiteral(operand.literal);
    case Operand::Kind::kQuery:
      return Value::OfNode(tree_, SingularNode(*operand.query, current));
    case Operand::Kind::kFunction:
      return CallForValue(*operand.function, current);
  }
  return {};
}

template <typename Tree>
auto FilterEvaluator<Tree>::CallForValue(const FunctionCall& call, NodeRef current) -> Value {
  const Argument& argument = call.arguments.front();
  switch (call.kind) {
    case FunctionKind::kLength: {
      const Value value = Evaluate(*argument.operand, current);
      // length gives a string's CountScalars and a container's count from Open. A number, boolean,
      // null or nothing gives nothing.
      if (value.kind == Value::Kind::kString) return Value::OfCount(CountScalars(value.text));
      if (value.kind == Value::Kind::kContainer) {
        const auto count = tree_.Open(value.container).count;
        return Value::OfCount(static_cast<std::size_t>(count));
      }
      return {};
    }
    case FunctionKind::kCount:
      // The operand is taken as a query without a check, so it must be one. A count of no nodes is
      // 0, not nothing.
      return Value::OfCount(CountNodes(*argument.operand->query, current, nullptr));
    case FunctionKind::kValue: {
      NodeRef only = Tree::None();
      // When the query is singular, only is set even to None. The != 1 test turns both no node and
      // several nodes into nothing, so value(@..x) on {"x":1,"y":{"x":2}} gives nothing.
      if (CountNodes(*argument.operand->query, current, &only) != 1) return {};
      return Value::OfNode(tree_, only);
    }
    case FunctionKind::kMatch:
    case FunctionKind::kSearch:
      break;
  }
  return {};
}

template <typename Tree>
bool FilterEvaluator<Tree>::CallForTest(const FunctionCall& call, NodeRef current) {
  // match and search are the only functions with a logical result.
  const Value subject = Evaluate(*call.arguments[0].operand, current);
  // A subject that is not a string, including one that comes to nothing, fails the test.
  if (subject.kind != Value::Kind::kString) return false;
  const re2::RE2* pattern = call.pattern.get();
  // A pattern that is not literal is evaluated per candidate and must be a string. It is compiled
  // through the Pattern cache.
  if (!call.literal_pattern) {
    const Value text = Evaluate(*call.arguments[1].operand, current);
    if (text.kind != Value::Kind::kString) return false;
    pattern = Pattern(text.text);
  }
  if (pattern == nullptr) return false;
  const re2::StringPiece input(subject.text.data(), subject.text.size());
  // match must span the whole subject and search any part of it: match("abc", "b") is false, while
  // search("abc", "b") is true.
  return call.kind == FunctionKind::kMatch ? re2::RE2::FullMatch(input, *pattern)
                                           : re2::RE2::PartialMatch(input, *pattern);
}

template <typename Tree>
const re2::RE2* FilterEvaluator<Tree>::Pattern(std::string_view pattern) {
  constexpr std::size_t kMostPatterns = 64;  // each may hold some megabytes of RE2 state
  const std::string key(pattern);
  // A hit returns the pattern compiled before. Whatever CompileIRegexp gives is stored, so each
  // text is compiled once until the cache is cleared.
  if (const auto found = patterns_.find(key); found != patterns_.end()) return found->second.get();
  // At 64 entries the whole cache is dropped, not one entry. A pointer from an earlier call must
  // not be kept past a later call.
  if (patterns_.size() >= kMostPatterns) patterns_.clear();
  return patterns_.emplace(key, CompileIRegexp(pattern)).first->second.get();
}

template <typename Tree>
bool FilterEvaluator<Tree>::Compare(CompareOp op, const Value& left, const Value& right) const {
  using Kind = typename Value::Kind;
  // Equality requires the same kind, so null equals null but never a string. Containers go to the
  // tree's Equal.
  const auto equal = [this](const Value& a, const Value& b) {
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
        return tree_.Equal(a.container, b.container);
    }
    return false;
  };
  // Only numbers and strings are ordered; < is false for every other pair.
  const auto less = [](const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::kNumber) return detail::Compare(a.number, b.number) < 0;
    // Strings order as std::string_view compares them, byte by byte as unsigned values: "ab" <
    // "b".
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
      // <= is less or equal, so null <= null and true >= true hold while < and > are false for
      // those pairs.
      return less(left, right) || equal(left, right);
    case CompareOp::kGreater:
      return less(right, left);
    case CompareOp::kGreaterEqual:
      return less(right, left) || equal(left, right);
  }
  return false;
}

// A singular query goes straight down, one member or item at a time.
template <typename Tree>
auto FilterEvaluator<Tree>::SingularNode(const QueryPath& query, NodeRef current) -> NodeRef {
  // $ starts at root_ and @ at current. Only each segment's first selector is read: as a name when
  // it is one, otherwise as an index.
  NodeRef node = query.absolute ? root_ : current;
  for (const Segment& segment : query.segments) {
    const Selector& selector = segment.selectors.front();
    const typename Tree::Container container = tree_.Open(node);
    typename Tree::Cursor cursor{};
    if (selector.kind == Selector::Kind::kName) {
      if (!container.IsObject()) return Tree::None();
      NodeRef member = Tree::None();
      // The scan stops at the first matching key, so of duplicate keys the first wins, as in
      // PathRunner::SelectName.
      for (typename Tree::Index i = 0; i < container.count && member == Tree::None(); ++i)
        if (tree_.KeyIs(container, i, cursor, selector.name))
          member = tree_.ChildAt(container, i, cursor);
      node = member;
    } else {
      if (!container.IsArray()) return Tree::None();
      const int64_t count = container.count;
      // A negative index counts from the end: -1 on 3 items is 2, while -4 is -1 and selects
      // nothing.
      const int64_t at = selector.index < 0 ? count + selector.index : selector.index;
      if (at < 0 || at >= count) return Tree::None();
      // OrNull makes an item left out of a ParsedTree array read as null, so an in-range index
      // never ends the walk.
      node = Tree::OrNull(tree_.ChildAt(container, static_cast<typename Tree::Index>(at), cursor));
    }
    if (node == Tree::None()) return Tree::None();
  }
  return node;
}

template <typename Tree>
std::size_t FilterEvaluator<Tree>::CountNodes(const QueryPath& query, NodeRef current,
                                              NodeRef* only) {
  if (query.IsSingular()) {
    const NodeRef node = SingularNode(query, current);
    if (only != nullptr) *only = node;
    return node != Tree::None() ? 1 : 0;
  }
  FlatList<typename Tree::ListNode> nodes;
  // The runner is given this evaluator, no step list and the same cancel flag. A Cancelled it
  // throws passes out through Test.
  PathRunner<Tree> runner(tree_, *this, nullptr, cancel_);
  runner.Run(query, {query.absolute ? root_ : current, kRootStep}, nodes);
  if (only != nullptr && nodes.size() == 1) *only = nodes.front().value;
  return nodes.size();
}

template class FilterEvaluator<ParsedTree>;
template class FilterEvaluator<IndexedTree>;

}  // namespace ujson::query::detail
