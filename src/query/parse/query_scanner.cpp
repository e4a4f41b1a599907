// The lexical layer of query texts.
#include "parse/query_scanner.h"

#include <ujson/query/query_error.h>

#include <charconv>
#include <limits>

#include "text/utf8.h"

namespace ujson::query::detail {
namespace {

constexpr int64_t kLargestInteger = (int64_t{1} << 53) - 1;

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void QueryScanner::Fail(std::string message, std::size_t at) const {
  throw QueryError(std::move(message), static_cast<int32_t>(CountScalars(text_.substr(0, at)) + 1));
}

void QueryScanner::Expect(char c, std::string_view what) {
  if (!Take(c)) Fail(std::string("expected ").append(what), at_);
}

bool QueryScanner::StartsName() const noexcept {
  const char c = Peek();
  return IsAlpha(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::string QueryScanner::ReadShorthandName() {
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

int64_t QueryScanner::ReadInteger() {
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

std::string QueryScanner::ReadString() {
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
      ReadEscape(quote, out);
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

void QueryScanner::ReadEscape(char quote, std::string& out) {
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
  char32_t value = ReadHex4(start);
  if (value >= 0xDC00 && value <= 0xDFFF) Fail("a low surrogate without a high one", start);
  if (value >= 0xD800 && value <= 0xDBFF) {
    if (Peek() != '\\' || Peek(1) != 'u') Fail("a high surrogate without a low one", start);
    at_ += 2;
    const char32_t low = ReadHex4(start);
    if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate without a low one", start);
    value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
  }
  AppendUtf8(value, out);
}

char32_t QueryScanner::ReadHex4(std::size_t escape) {
  char32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexValue(Peek());
    if (digit < 0) Fail("\\u needs four hex digits", escape);
    value = value * 16 + static_cast<char32_t>(digit);
    ++at_;
  }
  return value;
}

void QueryScanner::ReadNumber(Literal& literal) {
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

}  // namespace ujson::query::detail
