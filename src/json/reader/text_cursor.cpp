// The character-level rules of JSON source text: blanks, comments, quoted
// strings, bare tokens and the composition of syntax errors.
#include <ujson/detail/text_cursor.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include <ujson/code_page.h>
#include <ujson/number_text.h>
#include "numbers/decimal_integer.h"
#include "numbers/digit_run.h"
#include "numbers/exact_decimal.h"
#include "numbers/plain_number.h"
#include "numbers/short_number.h"
#include "reader/bare_token_chars.h"
#include "scan/kernels.h"
#include "text/ascii.h"
#include "text/utf8_encode.h"

namespace ujson::detail {

namespace {

constexpr std::string_view kTooLong =
    "The JSON text is too long: at most 2147483645 bytes can be read.";

// Codes 1 to 32: skipped between significant characters.
constexpr bool IsBlank(char c) noexcept { return static_cast<unsigned char>(c - 1) < 32; }

// Characters copied as they are inside a quoted string (either quote aside).
constexpr std::array<bool, 256> MakeStringTable() {
  std::array<bool, 256> table{};
  table.fill(true);
  for (char special : std::string_view("\\\n\r"))
    table[static_cast<unsigned char>(special)] = false;
  table[0] = false;
  return table;
}
constexpr std::array<bool, 256> kPlainStringChar = MakeStringTable();

bool PlainInString(char c, char quote) noexcept {
  return kPlainStringChar[static_cast<unsigned char>(c)] && c != quote;
}

constexpr std::array<int8_t, 256> MakeHexTable() {
  std::array<int8_t, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] = static_cast<int8_t>(HexDigitValueOf(static_cast<char>(c)));
  return table;
}
constexpr std::array<int8_t, 256> kHexDigit = MakeHexTable();

// Four hexadecimal digits, or -1: the four lookups are or-ed, so a bad digit
// costs no branch of its own.
int HexQuad(const char* digits) noexcept {
  const auto at = [digits](int i) { return int{kHexDigit[static_cast<unsigned char>(digits[i])]}; };
  const int a = at(0), b = at(1), c = at(2), d = at(3);
  if ((a | b | c | d) < 0) return -1;
  return a << 12 | b << 8 | c << 4 | d;
}

constexpr bool IsHighSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Plain decimal integers of up to nine digits: the common case, read directly.
bool TryShortDecimal(std::string_view text, int32_t& value) noexcept {
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t digits = text.size() - i;
  if (digits == 0 || digits > 9) return false;
  int32_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  value = text[0] == '-' ? -magnitude : magnitude;
  return true;
}

// Strict JSON fractions and exponents of modest length: no integer rule
// accepts them, and the nearest double is all the float rule would add, so
// they are read directly. Anything else takes the full cascade.
bool TryPlainFraction(std::string_view text, double& value) noexcept {
  if (text.size() > 32) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t integer_start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == integer_start) return false;
  bool shaped = false;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction_start = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == fraction_start) return false;
    shaped = true;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponent_start || i - exponent_start > 3) return false;
    shaped = true;
  }
  if (!shaped || i != text.size()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A double that is an integer in plain decimal keeps its exact value.
BareToken::Kind KeptIntegerKind(std::string_view text, uint64_t& exact) noexcept {
  const auto integer = ReadDecimalInteger(text);
  if (!integer || integer->digits.empty()) return BareToken::Kind::kDouble;
  switch (integer->fit) {
    case DecimalInteger::Fit::kSigned:
      exact = static_cast<uint64_t>(integer->signed_value);
      return BareToken::Kind::kSigned;
    case DecimalInteger::Fit::kUnsigned:
      exact = integer->unsigned_value;
      return BareToken::Kind::kUnsigned;
    case DecimalInteger::Fit::kLonger:
      break;
  }
  return BareToken::Kind::kDigits;
}

// Whether a number in form (no '+' first, at least one digit) lies above one:
// its decimal exponent, counting the places of its first digit that is not
// zero, is positive. Only asked of values far beyond the double range, above
// or below.
bool AboveOne(std::string_view text) noexcept {
  std::size_t i = text[0] == '-' ? 1 : 0;
  int64_t places = 0;  // of the first digit that is not zero, from the point
  bool seen = false;
  bool fraction = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      fraction = true;
    } else if (!seen && text[i] == '0') {
      if (fraction) --places;
    } else {
      seen = true;
      if (!fraction) ++places;
    }
  }
  int64_t exponent = 0;
  bool negative = false;
  if (i < text.size()) {
    ++i;
    negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    constexpr int64_t kFarEnough = int64_t{1} << 40;
    for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), kFarEnough);
  }
  return (negative ? -exponent : exponent) + places > 0;
}

// A number in form whose value lies beyond the double range, or so far below
// it that the float rule turns its exponent away, stays a number: it keeps its
// text, as an integer beyond 64 bits does, and reads as the nearest double
// there is, an infinity or zero.
bool ReadOutOfRange(std::string_view text, BareToken& token) noexcept {
  std::size_t lead = 0;
  if (text[0] == '+') {
    text.remove_prefix(1);  // neither JSON nor from_chars takes it
  } else if (text[0] == '-') {
    lead = 1;
  }
  // from_chars also reads "inf" and "nan"; a number starts with a digit or point.
  if (lead == text.size() || (!IsDigit(text[lead]) && text[lead] != '.')) return false;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ptr != text.data() + text.size()) return false;
  if (result.ec == std::errc::result_out_of_range) {
    value = AboveOne(text) ? std::numeric_limits<double>::infinity() : 0.0;
    if (lead == 1) value = -value;
  } else if (result.ec != std::errc()) {
    return false;
  }
  token.kind = BareToken::Kind::kDigits;
  token.real = value;
  token.text = text;
  return true;
}

// The number cascade of a token that starts like a number; never throws.
BareToken ClassifyNumber(std::string_view text) {
  BareToken token{BareToken::Kind::kInteger, 0, 0, 0, text};
  if (TryShortDecimal(text, token.integer)) return token;
  if (TryPlainFraction(text, token.real)) {
    token.kind = BareToken::Kind::kDouble;
    return token;
  }
  if (text[0] == '0' && text.size() >= 3 && (text[1] == 'x' || text[1] == 'X')) {
    if (auto hex = TryHexTextToInt(text.substr(2))) {
      token.integer = *hex;
      return token;
    }
  }
  // A leading zero is otherwise an octal attempt, which always fails: the
  // integer rule below reads the token as decimal instead.
  if (auto integer = TryIntegerFromText(text)) {
    token.integer = *integer;
    return token;
  }
  if (TryFloatFromText(text, '.', token.real) == FloatStatus::kOk) {
    token.kind = KeptIntegerKind(text, token.exact);
    return token;
  }
  if (ReadOutOfRange(text, token)) return token;
  token.kind = BareToken::Kind::kString;
  return token;
}

}  // namespace

TextCursor::TextCursor(std::string_view source) : data_(source.data()) {
  if (source.size() > kMaxLength) throw Exception(std::string(kTooLong));
  length_ = static_cast<int32_t>(source.size());
}

std::string_view TextCursor::ReadChars(int32_t count) {
  if (count < 0 || int64_t{position_} + count > length_) {
    throw MakeParseError("Substring bounds error");
  }
  std::string_view chars(data_ + position_ - 1, static_cast<std::size_t>(count));
  position_ += count;
  return chars;
}

// Indented text has long runs of blanks: sixteen at a time where there is room.
void TextCursor::SkipBlanks() noexcept {
  while (length_ - position_ + 1 >= 16) {
    const unsigned blank = scan::BlankMask(data_ + position_ - 1);
    if (blank != 0xFFFF) {
      position_ += std::countr_one(blank);
      return;
    }
    position_ += 16;
  }
  while (position_ <= length_ && IsBlank(data_[position_ - 1])) ++position_;
}

char TextCursor::NextSignificantSlow() {
  // The usual run, a line break and an indentation, ends within 32 bytes:
  // found without a loop when a plain character ends it.
  if (length_ - position_ + 1 >= 32) {
    const char* const p = data_ + position_ - 1;
    const uint32_t blank = scan::BlankMask(p) | scan::BlankMask(p + 16) << 16;
    if (blank != 0xFFFFFFFF) {
      const int run = std::countr_one(blank);
      const char c = p[run];
      if (c != '/' && c != '#') {
        position_ += run + 1;
        return c;
      }
    }
  }
  for (;;) {
    SkipBlanks();
    const char c = ReadChar();
    if (c == '/') {
      const char next = ReadChar();
      if (next == '*') {
        SkipBlockComment();
      } else if (next == '/') {
        SkipLineComment();
      } else {
        StepBack();
        return c;
      }
    } else if (c == '#') {
      SkipLineComment();
    } else {
      return c;  // NUL or significant: blanks were skipped above
    }
  }
}

void TextCursor::SkipLineComment() noexcept {
  while (position_ <= length_) {
    const char c = data_[position_++ - 1];
    if (c == '\n' || c == '\r' || c == '\0') return;
  }
  ReadChar();  // the end marker ends the comment
}

void TextCursor::SkipBlockComment() {
  const int32_t opening = position_ - 2;  // the "/*" was just read
  for (;;) {
    if (position_ <= length_) {
      const char* start = data_ + position_ - 1;
      const void* star = std::memchr(start, '*', static_cast<std::size_t>(length_ - position_ + 1));
      const char* stop = star ? static_cast<const char*>(star) : data_ + length_;
      const void* nul = std::memchr(start, '\0', static_cast<std::size_t>(stop - start));
      if (nul) stop = static_cast<const char*>(nul);
      position_ += static_cast<int32_t>(stop - start);
    }
    const char c = ReadChar();
    if (c == '\0') throw MakeParseErrorAt(opening, "Unclosed comment.");
    if (ReadChar() == '/') return;  // c was the '*'
    StepBack();
  }
}

std::string_view TextCursor::ReadQuoted(char quote, std::string& buffer) {
  const int32_t opening = std::max(position_ - 1, 1);  // the quote was just read
  buffer.clear();
  // A quote that is also a special character (only a caller of the public
  // tokenizer can pass one) is handled by the general steps below.
  bool escaped = !kPlainStringChar[static_cast<unsigned char>(quote)];
  for (;;) {
    if (position_ <= length_) {
      const char* run = data_ + position_ - 1;
      const char* end = data_ + length_;
      const char* p = run;
      while ((quote == '"' || quote == '\'') && end - p >= 16) {
        const unsigned stop = scan::StringStopMask(p);
        if (stop == 0) {
          p += 16;
          continue;
        }
        p += std::countr_zero(stop);
        if (!PlainInString(*p, quote)) break;
        ++p;  // the other quote, plain in this string
      }
      while (p < end && PlainInString(*p, quote)) ++p;
      if (!escaped && p < end && *p == quote) {
        position_ += static_cast<int32_t>(p - run) + 1;
        return {run, static_cast<std::size_t>(p - run)};
      }
      buffer.append(run, p);
      position_ += static_cast<int32_t>(p - run);
    }
    const char c = ReadChar();
    if (c == '\0' || c == '\n' || c == '\r') throw MakeParseErrorAt(opening, "Unterminated string");
    if (c == '\\') {
      if (!AppendUnicodeEscapeRun(buffer)) AppendEscape(buffer);
      escaped = true;
    } else if (c == quote) {
      return buffer;
    } else {
      buffer.push_back(c);
    }
  }
}

void TextCursor::AppendEscape(std::string& buffer) {
  const char e = ReadChar();
  switch (e) {
    case 'b':
      buffer.push_back('\b');
      break;
    case 't':
      buffer.push_back('\t');
      break;
    case 'n':
      buffer.push_back('\n');
      break;
    case 'f':
      buffer.push_back('\f');
      break;
    case 'r':
      buffer.push_back('\r');
      break;
    case 'u':
      AppendUnicodeEscape(buffer);
      break;
    default:
      buffer.push_back(e);
  }
}

void TextCursor::AppendUnicodeEscape(std::string& buffer) {
  const std::string_view digits = ReadChars(4);
  int value = HexQuad(digits.data());
  if (value < 0) {
    // Not four plain digits: the integer rule decides, and raises its own
    // error, which names the escape's first digit as its place.
    std::string text = "$";
    text.append(digits);
    try {
      value = IntegerFromText(text);
    } catch (Exception& error) {
      error.SetPosition(position_ - 4);
      throw;
    }
  }
  const auto unit = static_cast<char16_t>(value);
  char16_t low = 0;
  if (IsHighSurrogate(unit) && TryLowSurrogateEscape(low)) {
    // A pair written as two adjacent escapes is one character, not two halves.
    position_ += 6;
    AppendSurrogatePair(buffer, unit, low);
    return;
  }
  AppendCodeUnit(buffer, unit);
}

// Text written with \u escapes for most characters holds them in runs: a run
// of plain four-digit escapes is decoded here in one loop, with the same
// results as escape by escape. Anything else (another escape, digits the
// integer rule must judge, a code page other than UTF-8) is left to
// AppendEscape; false when the run is empty.
bool TextCursor::AppendUnicodeEscapeRun(std::string& buffer) {
  const char* p = data_ + position_ - 1;  // after the backslash
  const char* const end = data_ + length_;
  // Four digits and a byte after them, as ReadChars asks of a lone escape.
  if (end - p < 6 || p[0] != 'u' || ActiveCodePage() != CodePage::kUtf8) return false;
  int unit = HexQuad(p + 1);
  if (unit < 0) return false;
  char bytes[64];
  std::size_t filled = 0;
  for (;;) {
    p += 5;
    int low = -1;
    // As TryLowSurrogateEscape: the low half's escape and one byte after it.
    if (IsHighSurrogate(static_cast<char16_t>(unit)) && end - p >= 7 && p[0] == '\\' &&
        p[1] == 'u') {
      low = HexQuad(p + 2);
    }
    if (low >= 0 && IsLowSurrogate(static_cast<char16_t>(low))) {
      const char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                            (static_cast<char32_t>(low) - 0xDC00);
      filled += EncodeUtf8(code, bytes + filled);
      p += 6;
    } else {
      filled += EncodeUtf8(static_cast<char32_t>(unit), bytes + filled);
    }
    if (filled > sizeof bytes - 4) {
      buffer.append(bytes, filled);
      filled = 0;
    }
    if (end - p < 7 || p[0] != '\\' || p[1] != 'u' || (unit = HexQuad(p + 2)) < 0) break;
    ++p;  // to the 'u' of the next escape
  }
  buffer.append(bytes, filled);
  position_ = static_cast<int32_t>(p - data_) + 1;
  return true;
}

bool TextCursor::TryLowSurrogateEscape(char16_t& low) const noexcept {
  // The second escape must be readable exactly as the next loop turn would
  // read it, so that errors stay where they would be without the pairing.
  if (int64_t{position_} + 6 > length_) return false;
  const char* p = data_ + position_ - 1;
  if (p[0] != '\\' || p[1] != 'u') return false;
  const int value = HexQuad(p + 2);
  if (value < 0 || !IsLowSurrogate(static_cast<char16_t>(value))) return false;
  low = static_cast<char16_t>(value);
  return true;
}

// A strict JSON number ended by a character that ends a bare token is read
// in one pass; anything else (blanks inside or after the token, a point
// without digits on both sides, a sign '+', ...) takes the general path.
bool TextCursor::TryPlainNumber(BareToken& token) noexcept {
  const char* const start = data_ + position_ - 2;  // the first character, already read
  const char* const end = data_ + length_;
  if (TryShortNumber(start, end, token)) return true;
  PlainNumber number;
  if (!ReadPlainNumber(start, end, number)) return false;
  if (number.end != end && ContinuesBareToken(*number.end)) return false;
  const std::string_view text(start, static_cast<std::size_t>(number.end - start));
  if (number.is_integer) {
    token = {BareToken::Kind::kInteger, number.integer, 0, 0, text};
  } else if (number.is_exact) {
    token = {BareToken::Kind::kSigned, 0, number.real, static_cast<uint64_t>(number.exact), text};
  } else {
    token = {BareToken::Kind::kDouble, 0, number.real, 0, text};
  }
  position_ = static_cast<int32_t>(number.end - data_) + 1;
  return true;
}

bool TextCursor::TryShortNumber(const char* start, const char* end, BareToken& token) noexcept {
  ShortNumber number;
  const char* const p = ScanShortNumber(start, end, number);
  if (p == nullptr) return false;
  const std::string_view text(start, static_cast<std::size_t>(p - start));
  if (number.is_real) {
    token = {BareToken::Kind::kDouble, 0, number.real, 0, text};
  } else if (number.integer >= std::numeric_limits<int32_t>::min() &&
             number.integer <= std::numeric_limits<int32_t>::max()) {
    token = {BareToken::Kind::kInteger, static_cast<int32_t>(number.integer), 0, 0, text};
  } else {
    token = {BareToken::Kind::kSigned, 0, static_cast<double>(number.integer),
             static_cast<uint64_t>(number.integer), text};
  }
  position_ = static_cast<int32_t>(p - data_) + 1;
  return true;
}

BareToken TextCursor::ReadBareToken(char first) {
  if (IsDigit(first) || first == '-') {
    BareToken token;
    if (TryPlainNumber(token)) return token;
  }
  // first sits at position_ - 1 whenever it can start a token.
  const int32_t start = position_ - 1;
  if (ContinuesBareToken(first)) {
    while (position_ <= length_ && ContinuesBareToken(data_[position_ - 1])) {
      ++position_;
    }
    ReadChar();  // the character that ends the token...
  }
  StepBack();  // ...is read again by the caller

  std::string_view text;
  if (ContinuesBareToken(first)) {
    text = {data_ + start - 1, static_cast<std::size_t>(position_ - start)};
  }
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  if (text.empty()) throw MakeParseError("Missing value.");

  if (AsciiEqualIgnoringCase(text, "true")) return {BareToken::Kind::kTrue, 0, 0, 0, text};
  if (AsciiEqualIgnoringCase(text, "false")) return {BareToken::Kind::kFalse, 0, 0, 0, text};
  if (AsciiEqualIgnoringCase(text, "null")) return {BareToken::Kind::kNull, 0, 0, 0, text};
  const char lead = text.front();
  if (!IsDigit(lead) && lead != '.' && lead != '-' && lead != '+') {
    return {BareToken::Kind::kString, 0, 0, 0, text};
  }
  return ClassifyNumber(text);
}

std::string TextCursor::DescribeAt(int32_t position) const {
  std::string text = " at character ";
  AppendIntegerText(text, position);
  text += " of ";
  if (elide_source_ && Source().size() > kElidedSourceLead) {
    // A huge source would be copied whole into every error message: keep its
    // start and say how long it is.
    text += Source().substr(0, kElidedSourceLead);
    text += "... (";
    text += std::to_string(Source().size());
    text += " bytes)";
  } else {
    text += Source();
  }
  return text;
}

ParseException TextCursor::MakeParseError(std::string_view message) const {
  return MakeParseErrorAt(position_, message);
}

ParseException TextCursor::MakeParseErrorAt(int32_t position, std::string_view message) const {
  std::string excerpt;
  if (position >= 1 && position <= length_) {
    const int32_t available = length_ - position + 1;
    excerpt.assign(data_ + position - 1, static_cast<std::size_t>(std::min(available, 10)));
  }
  std::string text(message);
  text += DescribeAt(position);
  text += " near: ";
  text += excerpt;
  return ParseException(text, position, std::string(message), std::move(excerpt));
}

}  // namespace ujson::detail
