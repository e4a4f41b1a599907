// The lexical layer of query texts: blanks, names, integers, numbers and
// string literals, each with the error a malformed one raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "parse/query_ast.h"

namespace ujson::query::detail {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsLowerAlpha(char c) { return c >= 'a' && c <= 'z'; }

// A position in a query text and the tokens read from it.
class QueryScanner {
 public:
  explicit QueryScanner(std::string_view text) noexcept : text_(text) {}

  // Raises QueryError at the column of byte at.
  [[noreturn]] void Fail(std::string message, std::size_t at) const;

  bool AtEnd() const noexcept { return at_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const noexcept {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }
  bool Take(char c) noexcept {
    if (AtEnd() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  void Expect(char c, std::string_view what);
  void SkipBlanks() noexcept {
    while (!AtEnd() && IsBlank(text_[at_])) ++at_;
  }

  // member-name-shorthand: a letter, "_" or any non-ASCII character first.
  bool StartsName() const noexcept;
  std::string ReadShorthandName();
  // "0" or an optional "-" and digits without a leading zero, within
  // I-JSON's range of +-(2^53-1).
  int64_t ReadInteger();
  // A string literal in single or double quotes, unescaped.
  std::string ReadString();
  // (int / "-0") [ "." 1*DIGIT ] [ ("e" / "E") [ "-" / "+" ] 1*DIGIT ]
  void ReadNumber(Literal& literal);

 protected:
  std::string_view text_;
  std::size_t at_ = 0;

 private:
  void ReadEscape(char quote, std::string& out);
  char32_t ReadHex4(std::size_t escape);
};

}  // namespace ujson::query::detail
