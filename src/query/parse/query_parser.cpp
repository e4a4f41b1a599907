// Reads a query text into its parsed form, checking syntax and types.
#include "parse/query_parser.h"

#include <string>

#include "parse/query_scanner.h"
#include "text/iregexp.h"

namespace ujson::query::detail {
namespace {

// Where an operand starts, as messages give places.
std::size_t Column(const Operand& operand) { return static_cast<std::size_t>(operand.column); }

// Parentheses, filters and function calls inside one another.
constexpr int kDeepestNesting = 64;

enum class ExprType : uint8_t { kValue, kLogical, kNodes };

struct Signature {
  std::string_view name;
  FunctionKind kind;
  ExprType result;
  ExprType parameters[2];
  int arity;
};

constexpr Signature kFunctions[] = {
    {"length", FunctionKind::kLength, ExprType::kValue, {ExprType::kValue}, 1},
    {"count", FunctionKind::kCount, ExprType::kValue, {ExprType::kNodes}, 1},
    {"match", FunctionKind::kMatch, ExprType::kLogical, {ExprType::kValue, ExprType::kValue}, 2},
    {"search", FunctionKind::kSearch, ExprType::kLogical, {ExprType::kValue, ExprType::kValue}, 2},
    {"value", FunctionKind::kValue, ExprType::kValue, {ExprType::kNodes}, 1},
};

const Signature& SignatureOf(FunctionKind kind) {
  for (const Signature& signature : kFunctions)
    if (signature.kind == kind) return signature;
  return kFunctions[0];
}

// The grammar and the type rules, on top of the scanner's tokens.
class Parser : private QueryScanner {
 public:
  explicit Parser(std::string_view text) : QueryScanner(text) {}

  std::unique_ptr<QueryPath> Run() {
    if (text_.empty()) Fail("the query is empty", 0);
    if (IsBlank(text_.front())) Fail("a query may not start with blanks", 0);
    if (text_.front() != '$') Fail("a query starts with $", 0);
    auto query = ParsePath();
    if (at_ < text_.size()) {
      if (IsBlank(text_[at_])) {
        std::size_t end = at_;
        while (end < text_.size() && IsBlank(text_[end])) ++end;
        if (end == text_.size()) Fail("a query may not end with blanks", at_);
      }
      Fail("expected . or [ to begin a segment", at_);
    }
    return query;
  }

 private:
  // Guards every way of nesting, so that neither parsing nor evaluation
  // can run out of stack.
  class Nesting {
   public:
    explicit Nesting(Parser& parser) : parser_(parser) {
      if (++parser_.depth_ > kDeepestNesting)
        parser_.Fail("the query is nested too deeply", parser_.at_);
    }
    ~Nesting() { --parser_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& parser_;
  };

  // $ or @, then segments.
  std::unique_ptr<QueryPath> ParsePath() {
    auto query = std::make_unique<QueryPath>();
    query->column = static_cast<int32_t>(at_);
    query->absolute = text_[at_++] == '$';
    while (true) {
      const std::size_t before = at_;
      SkipBlanks();
      if (Peek() != '.' && Peek() != '[') {
        at_ = before;
        return query;
      }
      query->segments.push_back(ParseSegment());
    }
  }

  Segment ParseSegment() {
    Segment segment;
    if (Take('[')) {
      ParseBracketed(segment);
      return segment;
    }
    ++at_;  // '.'
    if (Take('.')) {
      segment.descendant = true;
      if (Take('[')) {
        ParseBracketed(segment);
        return segment;
      }
    }
    Selector selector;
    if (Take('*')) {
      segment.selectors.push_back(std::move(selector));
      return segment;
    }
    if (!StartsName()) {
      Fail(segment.descendant ? "expected a member name, * or [ after .."
                              : "expected a member name or * after .",
           at_);
    }
    selector.kind = Selector::Kind::kName;
    selector.name = ReadShorthandName();
    segment.selectors.push_back(std::move(selector));
    return segment;
  }

  void ParseBracketed(Segment& segment) {
    do {
      SkipBlanks();
      segment.selectors.push_back(ParseSelector());
      SkipBlanks();
    } while (Take(','));
    if (!Take(']')) Fail("expected , or ] after a selector", at_);
  }

  Selector ParseSelector() {
    Selector selector;
    const char c = Peek();
    if (c == '\'' || c == '"') {
      selector.kind = Selector::Kind::kName;
      selector.name = ReadString();
    } else if (c == '*') {
      ++at_;
    } else if (c == '?') {
      ++at_;
      SkipBlanks();
      selector.kind = Selector::Kind::kFilter;
      Nesting nesting(*this);
      selector.filter = std::make_unique<LogicalExpr>(ParseOr());
    } else if (c == '-' || c == ':' || IsDigit(c)) {
      ParseIndexOrSlice(selector);
    } else {
      Fail("expected a selector: a name in quotes, *, an index, a slice or a filter", at_);
    }
    return selector;
  }

  void ParseIndexOrSlice(Selector& selector) {
    std::optional<int64_t> first;
    if (Peek() != ':') first = ReadInteger();
    SkipBlanks();
    if (!Take(':')) {
      selector.kind = Selector::Kind::kIndex;
      selector.index = *first;
      return;
    }
    selector.kind = Selector::Kind::kSlice;
    selector.start = first;
    SkipBlanks();
    if (Peek() == '-' || IsDigit(Peek())) {
      selector.end = ReadInteger();
      SkipBlanks();
    }
    if (Take(':')) {
      SkipBlanks();
      if (Peek() == '-' || IsDigit(Peek())) selector.step = ReadInteger();
    }
  }

  // logical-or-expr, whose first operand may have been read already.
  LogicalExpr ParseOr(std::optional<LogicalExpr> first = std::nullopt) {
    LogicalExpr left = ParseAnd(std::move(first));
    std::vector<LogicalExpr> terms;
    while (TakeOperator("||")) terms.push_back(ParseAnd());
    return Combine(LogicalExpr::Kind::kOr, std::move(left), std::move(terms));
  }

  LogicalExpr ParseAnd(std::optional<LogicalExpr> first = std::nullopt) {
    LogicalExpr left = first ? std::move(*first) : ParseBasic();
    std::vector<LogicalExpr> terms;
    while (TakeOperator("&&")) terms.push_back(ParseBasic());
    return Combine(LogicalExpr::Kind::kAnd, std::move(left), std::move(terms));
  }

  static LogicalExpr Combine(LogicalExpr::Kind kind, LogicalExpr left,
                             std::vector<LogicalExpr> terms) {
    if (terms.empty()) return left;
    LogicalExpr combined;
    combined.kind = kind;
    combined.children.push_back(std::move(left));
    for (LogicalExpr& term : terms) combined.children.push_back(std::move(term));
    return combined;
  }

  // Blanks, the operator and blanks; or nothing taken at all.
  bool TakeOperator(std::string_view op) {
    const std::size_t before = at_;
    SkipBlanks();
    if (text_.substr(at_, op.size()) == op) {
      at_ += op.size();
      SkipBlanks();
      return true;
    }
    at_ = before;
    return false;
  }

  LogicalExpr ParseBasic() {
    if (Take('!')) {
      SkipBlanks();
      LogicalExpr negated;
      negated.kind = LogicalExpr::Kind::kNot;
      if (Peek() == '(') {
        negated.children.push_back(ParseParenthesized());
      } else {
        negated.children.push_back(TestOf(ParseOperand()));
      }
      return negated;
    }
    if (Peek() == '(') return ParseParenthesized();
    Operand operand = ParseOperand();
    if (auto comparison = ParseComparisonAfter(operand)) return std::move(*comparison);
    return TestOf(std::move(operand));
  }

  LogicalExpr ParseParenthesized() {
    Nesting nesting(*this);
    ++at_;  // '('
    SkipBlanks();
    LogicalExpr inner = ParseOr();
    SkipBlanks();
    Expect(')', ") to close the parenthesis");
    return inner;
  }

  // A comparison when an operator follows; otherwise nothing is taken.
  std::optional<LogicalExpr> ParseComparisonAfter(Operand& left) {
    const std::size_t before = at_;
    SkipBlanks();
    const std::optional<CompareOp> op = TakeComparisonOperator();
    if (!op) {
      at_ = before;
      return std::nullopt;
    }
    SkipBlanks();
    Operand right = ParseOperand();
    CheckComparable(left);
    CheckComparable(right);
    LogicalExpr comparison;
    comparison.kind = LogicalExpr::Kind::kCompare;
    comparison.op = *op;
    comparison.left = std::make_unique<Operand>(std::move(left));
    comparison.right = std::make_unique<Operand>(std::move(right));
    return comparison;
  }

  std::optional<CompareOp> TakeComparisonOperator() {
    const char c = Peek();
    const bool equals_next = Peek(1) == '=';
    if (c == '=' && !equals_next) Fail("= is not an operator: compare with ==", at_);
    std::optional<CompareOp> op;
    if (c == '=') op = CompareOp::kEqual;
    if (c == '!' && equals_next) op = CompareOp::kNotEqual;
    if (c == '<') op = equals_next ? CompareOp::kLessEqual : CompareOp::kLess;
    if (c == '>') op = equals_next ? CompareOp::kGreaterEqual : CompareOp::kGreater;
    if (op) at_ += (c == '<' || c == '>') && !equals_next ? 1 : 2;
    return op;
  }

  void CheckComparable(const Operand& operand) const {
    if (operand.kind == Operand::Kind::kQuery && !operand.query->IsSingular()) {
      Fail("a comparison needs a singular query (names and indices only)", Column(operand));
    }
    if (operand.kind == Operand::Kind::kFunction) {
      const Signature& signature = SignatureOf(operand.function->kind);
      if (signature.result != ExprType::kValue) {
        Fail(std::string(signature.name) + "() gives a logical result, which cannot be compared",
             Column(operand));
      }
    }
  }

  // An operand standing alone as a test: a query (does it select anything?)
  // or a function with a logical or nodes result.
  LogicalExpr TestOf(Operand operand) const {
    LogicalExpr test;
    switch (operand.kind) {
      case Operand::Kind::kQuery:
        test.kind = LogicalExpr::Kind::kExists;
        test.query = std::move(operand.query);
        return test;
      case Operand::Kind::kFunction: {
        const Signature& signature = SignatureOf(operand.function->kind);
        if (signature.result == ExprType::kValue) {
          Fail(std::string(signature.name) + "() gives a value, which is not a test: compare it",
               Column(operand));
        }
        test.kind = LogicalExpr::Kind::kFunction;
        test.function = std::move(operand.function);
        return test;
      }
      case Operand::Kind::kLiteral:
        break;
    }
    Fail("a literal is not a test: compare it with something", Column(operand));
  }

  Operand ParseOperand() {
    Operand operand;
    operand.column = static_cast<int32_t>(at_);
    const char c = Peek();
    if (c == '@' || c == '$') {
      operand.kind = Operand::Kind::kQuery;
      Nesting nesting(*this);
      operand.query = ParsePath();
    } else if (c == '\'' || c == '"') {
      operand.literal.kind = Literal::Kind::kString;
      operand.literal.text = ReadString();
    } else if (c == '-' || IsDigit(c)) {
      ReadNumber(operand.literal);
    } else if (IsLowerAlpha(c)) {
      ParseNameOperand(operand);
    } else {
      Fail("expected a literal, a query or a function", at_);
    }
    return operand;
  }

  void ParseNameOperand(Operand& operand) {
    const std::size_t start = at_;
    while (IsLowerAlpha(Peek()) || IsDigit(Peek()) || Peek() == '_') ++at_;
    const std::string_view name = text_.substr(start, at_ - start);
    if (Peek() == '(') {
      operand.kind = Operand::Kind::kFunction;
      operand.function = ParseFunction(name, start);
      return;
    }
    if (name == "true") {
      operand.literal.kind = Literal::Kind::kTrue;
    } else if (name == "false") {
      operand.literal.kind = Literal::Kind::kFalse;
    } else if (name == "null") {
      operand.literal.kind = Literal::Kind::kNull;
    } else {
      std::size_t after = at_;
      while (after < text_.size() && IsBlank(text_[after])) ++after;
      if (after > at_ && after < text_.size() && text_[after] == '(')
        Fail("no blank may stand between a function's name and (", at_);
      Fail("unknown name '" + std::string(name) + "'", start);
    }
  }

  std::unique_ptr<FunctionCall> ParseFunction(std::string_view name, std::size_t start) {
    const Signature* signature = nullptr;
    for (const Signature& candidate : kFunctions)
      if (candidate.name == name) signature = &candidate;
    if (signature == nullptr) Fail("unknown function '" + std::string(name) + "'", start);
    Nesting nesting(*this);
    ++at_;  // '('
    auto call = std::make_unique<FunctionCall>();
    call->kind = signature->kind;
    SkipBlanks();
    if (!Take(')')) {
      do {
        SkipBlanks();
        const std::size_t argument_at = at_;
        if (static_cast<int>(call->arguments.size()) >= signature->arity) {
          Fail(std::string(name) + "() takes " + std::to_string(signature->arity) +
                   (signature->arity == 1 ? " argument" : " arguments"),
               argument_at);
        }
        call->arguments.push_back(ParseArgument());
        CheckArgument(*signature, call->arguments.back(),
                      signature->parameters[call->arguments.size() - 1], argument_at);
        SkipBlanks();
      } while (Take(','));
      Expect(')', ", or ) after a function argument");
    }
    if (static_cast<int>(call->arguments.size()) != signature->arity) {
      Fail(std::string(name) + "() takes " + std::to_string(signature->arity) +
               (signature->arity == 1 ? " argument" : " arguments"),
           start);
    }
    if (signature->kind == FunctionKind::kMatch || signature->kind == FunctionKind::kSearch) {
      const Operand* pattern = call->arguments[1].operand.get();
      if (pattern != nullptr && pattern->kind == Operand::Kind::kLiteral) {
        call->literal_pattern = true;
        if (pattern->literal.kind == Literal::Kind::kString)
          call->pattern = CompileIRegexp(pattern->literal.text);
      }
    }
    return call;
  }

  // A literal, a query or a function alone; or a logical expression.
  Argument ParseArgument() {
    Argument argument;
    if (Peek() == '!' || Peek() == '(') {
      argument.logical = std::make_unique<LogicalExpr>(ParseOr());
      return argument;
    }
    Operand operand = ParseOperand();
    if (auto comparison = ParseComparisonAfter(operand)) {
      argument.logical = std::make_unique<LogicalExpr>(ParseOr(std::move(*comparison)));
      return argument;
    }
    const std::size_t before = at_;
    SkipBlanks();
    const bool chained = text_.substr(at_, 2) == "&&" || text_.substr(at_, 2) == "||";
    at_ = before;
    if (chained) {
      argument.logical = std::make_unique<LogicalExpr>(ParseOr(TestOf(std::move(operand))));
      return argument;
    }
    argument.operand = std::make_unique<Operand>(std::move(operand));
    return argument;
  }

  void CheckArgument(const Signature& signature, const Argument& argument, ExprType type,
                     std::size_t at) const {
    const std::string function = std::string(signature.name) + "()";
    const Operand* operand = argument.operand.get();
    switch (type) {
      case ExprType::kValue:
        if (operand == nullptr)
          Fail(function + " expects a value here, not a logical expression", at);
        if (operand->kind == Operand::Kind::kQuery && !operand->query->IsSingular())
          Fail(function + " expects a value here: the query must be singular", at);
        if (operand->kind == Operand::Kind::kFunction &&
            SignatureOf(operand->function->kind).result != ExprType::kValue)
          Fail(function + " expects a value here, not a logical result", at);
        return;
      case ExprType::kNodes:
        if (operand == nullptr || operand->kind == Operand::Kind::kLiteral ||
            (operand->kind == Operand::Kind::kFunction &&
             SignatureOf(operand->function->kind).result != ExprType::kNodes))
          Fail(function + " expects a query here", at);
        return;
      case ExprType::kLogical:
        if (operand != nullptr && operand->kind == Operand::Kind::kLiteral)
          Fail(function + " expects a logical expression here", at);
        return;
    }
  }

  int depth_ = 0;
};

}  // namespace

bool QueryPath::IsSingular() const noexcept {
  for (const Segment& segment : segments) {
    if (segment.descendant || segment.selectors.size() != 1) return false;
    const Selector::Kind kind = segment.selectors.front().kind;
    if (kind != Selector::Kind::kName && kind != Selector::Kind::kIndex) return false;
  }
  return true;
}

std::unique_ptr<QueryPath> ParseQuery(std::string_view text) { return Parser(text).Run(); }

}  // namespace ujson::query::detail
