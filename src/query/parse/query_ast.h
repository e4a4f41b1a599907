// The parsed form of a query: segments, selectors and filter expressions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compare/number_value.h"

namespace re2 {
class RE2;
}  // namespace re2

namespace ujson::query::detail {

struct LogicalExpr;
struct FunctionCall;

struct Selector {
  enum class Kind : uint8_t { kName, kWildcard, kIndex, kSlice, kFilter };
  Kind kind = Kind::kWildcard;
  std::string name;                     // kName, unescaped
  int64_t index = 0;                    // kIndex
  std::optional<int64_t> start, end;    // kSlice
  int64_t step = 1;                     // kSlice
  std::unique_ptr<LogicalExpr> filter;  // kFilter
};

struct Segment {
  bool descendant = false;
  std::vector<Selector> selectors;
};

struct QueryPath {
  bool absolute = true;  // $ rather than @
  std::vector<Segment> segments;
  int32_t column = 0;  // where the query starts, for messages

  // Only single names and indices, no descendants: at most one node.
  bool IsSingular() const noexcept;
};

struct Literal {
  enum class Kind : uint8_t { kString, kNumber, kTrue, kFalse, kNull };
  Kind kind = Kind::kNull;
  std::string text;  // kString
  NumberValue number;
  std::unique_ptr<const std::string> long_digits;  // what a long integer's number points into
};

// What a comparison compares or a function takes as a value.
struct Operand {
  enum class Kind : uint8_t { kLiteral, kQuery, kFunction };
  Kind kind = Kind::kLiteral;
  Literal literal;
  std::unique_ptr<QueryPath> query;
  std::unique_ptr<FunctionCall> function;
  int32_t column = 0;
};

enum class CompareOp : uint8_t { kEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };

struct LogicalExpr {
  enum class Kind : uint8_t { kOr, kAnd, kNot, kCompare, kExists, kFunction };
  Kind kind = Kind::kExists;
  std::vector<LogicalExpr> children;  // kOr, kAnd, kNot (one)
  CompareOp op = CompareOp::kEqual;   // kCompare
  std::unique_ptr<Operand> left, right;
  std::unique_ptr<QueryPath> query;        // kExists
  std::unique_ptr<FunctionCall> function;  // kFunction
};

enum class FunctionKind : uint8_t { kLength, kCount, kMatch, kSearch, kValue };

struct Argument {
  std::unique_ptr<Operand> operand;  // a literal, query or function
  std::unique_ptr<LogicalExpr> logical;
};

struct CompiledPattern;

struct FunctionCall {
  FunctionKind kind = FunctionKind::kLength;
  std::vector<Argument> arguments;
  // match and search with a literal pattern: compiled once; null when the
  // pattern is not a valid I-Regexp (the function is then always false).
  std::shared_ptr<const re2::RE2> pattern;
  bool literal_pattern = false;
};

}  // namespace ujson::query::detail
