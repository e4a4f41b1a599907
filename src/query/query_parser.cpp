// Reads a query text into its parsed form, checking syntax and types.
#include "query_parser.h"

#include <ujson/query/query_error.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "iregexp.h"
#include "utf8.h"

namespace ujson::query::detail {
namespace {

constexpr int64_t kLargestInteger = (int64_t{1} << 53) - 1;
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLowerAlpha(char c) { return c >= 'a' && c <= 'z'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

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
  [[noreturn]] void Fail(std::string message, std::size_t at) const {
    throw QueryError(std::move(message),
                     static_cast<int32_t>(CountScalars(text_.substr(0, at)) + 1));
  }

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }
  bool Take(char c) {
    if (AtEnd() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  void Expect(char c, std::string_view what) {
    if (!Take(c)) Fail(std::string("expected ").append(what), at_);
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[at_])) ++at_;
  }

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
    selector.name = ParseShorthandName();
    segment.selectors.push_back(std::move(selector));
    return segment;
  }

  bool StartsName() const {
    const char c = Peek();
    return IsAlpha(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
  }

  std::string ParseShorthandName() {
    const std::size_t start = at_;
    while (!AtEnd()) {
      const char c = text_[at_];
      if (IsAlpha(c) || IsDigit(c) || c == '_') {
        ++at_;
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        const std::size_t length = DecodeUtf8(text_, at_).length;
        if (length == 0) Fail("the query is not valid UTF-8", at_);
        at_ += length;
      } else {
        break;
      }
    }
    return std::string(text_.substr(start, at_ - start));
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
      selector.name = ParseString();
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
    if (Peek() != ':') first = ParseInteger();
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
      selector.end = ParseInteger();
      SkipBlanks();
    }
    if (Take(':')) {
      SkipBlanks();
      if (Peek() == '-' || IsDigit(Peek())) selector.step = ParseInteger();
    }
  }

  // "0" or an optional "-" and digits without a leading zero, within I-JSON's range.
  int64_t ParseInteger() {
    const std::size_t start = at_;
    const bool negative = Take('-');
    if (!IsDigit(Peek())) Fail("expected digits", at_);
    if (Peek() == '0' && IsDigit(Peek(1))) Fail("an integer may not have a leading zero", start);
    if (negative && Peek() == '0') Fail("-0 is not an integer here", start);
    int64_t value = 0;
    while (IsDigit(Peek())) {
      value = value * 10 + (text_[at_++] - '0');
      if (value > kLargestInteger)
        Fail("the integer is out of range: it must be within -(2^53-1) and 2^53-1", start);
    }
    return negative ? -value : value;
  }

  std::string ParseString() {
    const std::size_t start = at_;
    const char quote = text_[at_++];
    std::string out;
    while (true) {
      if (AtEnd()) Fail("the string is not closed", start);
      const char c = text_[at_];
      if (c == quote) {
        ++at_;
        return out;
      }
      if (c == '\\') {
        ParseEscape(quote, out);
      } else if (static_cast<unsigned char>(c) < 0x20) {
        Fail("a control character must be escaped in a string", at_);
      } else if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
        ++at_;
      } else {
        const std::size_t length = DecodeUtf8(text_, at_).length;
        if (length == 0) Fail("the query is not valid UTF-8", at_);
        out.append(text_.substr(at_, length));
        at_ += length;
      }
    }
  }

  void ParseEscape(char quote, std::string& out) {
    const std::size_t start = at_++;
    const char c = Peek();
    ++at_;
    switch (c) {
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case '/':
        out += '/';
        return;
      case '\\':
        out += '\\';
        return;
      case 'u':
        break;
      default:
        if (c == quote) {
          out += c;
          return;
        }
        Fail("invalid escape in a string", start);
    }
    char32_t value = ParseHex4(start);
    if (value >= 0xDC00 && value <= 0xDFFF) Fail("a low surrogate without a high one", start);
    if (value >= 0xD800 && value <= 0xDBFF) {
      if (Peek() != '\\' || Peek(1) != 'u') Fail("a high surrogate without a low one", start);
      at_ += 2;
      const char32_t low = ParseHex4(start);
      if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate without a low one", start);
      value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(value, out);
  }

  char32_t ParseHex4(std::size_t escape) {
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(Peek());
      if (digit < 0) Fail("\\u needs four hex digits", escape);
      value = value * 16 + static_cast<char32_t>(digit);
      ++at_;
    }
    return value;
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
      Fail("a comparison needs a singular query (names and indices only)", operand.column);
    }
    if (operand.kind == Operand::Kind::kFunction) {
      const Signature& signature = SignatureOf(operand.function->kind);
      if (signature.result != ExprType::kValue) {
        Fail(std::string(signature.name) + "() gives a logical result, which cannot be compared",
             operand.column);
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
               operand.column);
        }
        test.kind = LogicalExpr::Kind::kFunction;
        test.function = std::move(operand.function);
        return test;
      }
      case Operand::Kind::kLiteral:
        break;
    }
    Fail("a literal is not a test: compare it with something", operand.column);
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
      operand.literal.text = ParseString();
    } else if (c == '-' || IsDigit(c)) {
      ParseNumber(operand.literal);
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
      Fail("unknown name '" + std::string(name) + "'", start);
    }
  }

  // (int / "-0") [ "." 1*DIGIT ] [ ("e" / "E") [ "-" / "+" ] 1*DIGIT ]
  void ParseNumber(Literal& literal) {
    const std::size_t start = at_;
    Take('-');
    if (!IsDigit(Peek())) Fail("expected digits", at_);
    if (Peek() == '0' && IsDigit(Peek(1))) Fail("a number may not have a leading zero", start);
    while (IsDigit(Peek())) ++at_;
    bool whole = true;
    bool tiny = false;
    if (Take('.')) {
      whole = false;
      if (!IsDigit(Peek())) Fail("expected digits after the decimal point", at_);
      while (IsDigit(Peek())) ++at_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      whole = false;
      tiny = Peek() == '-';
      if (Peek() == '-' || Peek() == '+') ++at_;
      if (!IsDigit(Peek())) Fail("expected digits in the exponent", at_);
      while (IsDigit(Peek())) ++at_;
    }
    const std::string_view text = text_.substr(start, at_ - start);
    literal.kind = Literal::Kind::kNumber;
    if (whole) {
      // Long digits live apart, where moving the literal leaves them be.
      literal.long_digits = std::make_unique<const std::string>(text == "-0" ? "0" : text);
      literal.number = NumberValue::FromDigits(*literal.long_digits);
      return;
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
      value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
      if (text.front() == '-') value = -value;
    }
    literal.number = NumberValue::FromReal(value);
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

  std::string_view text_;
  std::size_t at_ = 0;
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
