// How 32-bit integers and doubles are read from text and written as text.
#include <ujson/number_text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

#include <ujson/exceptions.h>
#include "numbers/decimal_text.h"
#include "numbers/exact_decimal.h"
#include "text/ascii.h"

namespace ujson {
namespace {

constexpr char kBlank = ' ';

// Both reading rules ignore everything from the first NUL on.
std::string_view UpToNul(std::string_view text) noexcept {
  const size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

using detail::AsciiUpper;
using detail::HexDigitValueOf;
using detail::IsDigit;

size_t SkipBlanks(std::string_view text, size_t pos) noexcept {
  while (pos < text.size() && text[pos] == kBlank) ++pos;
  return pos;
}

std::string QuotedMessage(std::string_view text, std::string_view what) {
  std::string message;
  message.reserve(text.size() + what.size() + 2);
  message += '\'';
  message.append(text);
  message += '\'';
  message.append(what);
  return message;
}

[[noreturn]] void RaiseInvalidInteger(std::string_view text) {
  throw EConvertError(QuotedMessage(text, " is not a valid integer value"));
}

[[noreturn]] void RaiseInvalidFloat(std::string_view text) {
  throw EConvertError(QuotedMessage(text, " is not a valid floating point value"));
}

// ---------------------------------------------------------------------------
// Integer rule

std::optional<int32_t> DecimalDigitsValue(std::string_view digits, bool negative) noexcept {
  constexpr uint64_t kMostNegativeMagnitude = uint64_t{1} << 31;
  uint64_t magnitude = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    if (magnitude > kMostNegativeMagnitude) return std::nullopt;
  }
  if (negative) return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  if (magnitude == kMostNegativeMagnitude) return std::nullopt;
  return static_cast<int32_t>(magnitude);
}

// Hexadecimal digits are 32 raw bits; a '-' negates them modulo 2^32.
std::optional<int32_t> HexDigitsValue(std::string_view digits, bool negative) noexcept {
  uint64_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValueOf(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  }
  uint32_t bits = static_cast<uint32_t>(value);
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

// Length of the hexadecimal prefix at pos: "$", "x", "X" (1), "0x", "0X" (2), or 0.
size_t HexPrefixLength(std::string_view text, size_t pos) noexcept {
  if (pos >= text.size()) return 0;
  const char c = text[pos];
  if (c == '$' || c == 'x' || c == 'X') return 1;
  if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    return 2;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Float rule: reading

// Exponent digits are taken only while the exponent read so far is below this.
constexpr int32_t kExponentDigitLimit = 500;

// A float text located but not yet evaluated.
struct FloatSyntax {
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  int32_t exponent = 0;
};

size_t TakeDigits(std::string_view text, size_t pos) noexcept {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

size_t TakeExponent(std::string_view text, size_t pos, int32_t& exponent) noexcept {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int32_t value = 0;
  while (pos < text.size() && value < kExponentDigitLimit && IsDigit(text[pos])) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  exponent = negative ? -value : value;
  return pos;
}

bool ScanFloatSyntax(std::string_view text, char separator, FloatSyntax& syntax) noexcept {
  size_t pos = SkipBlanks(text, 0);
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    syntax.negative = text[pos] == '-';
    ++pos;
  }
  const size_t integer_end = TakeDigits(text, pos);
  syntax.integer_digits = text.substr(pos, integer_end - pos);
  pos = integer_end;
  bool has_separator = false;
  if (pos < text.size() && text[pos] == separator) {
    has_separator = true;
    const size_t fraction_end = TakeDigits(text, ++pos);
    syntax.fraction_digits = text.substr(pos, fraction_end - pos);
    pos = fraction_end;
  }
  if (syntax.integer_digits.empty() && !has_separator) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    pos = TakeExponent(text, pos + 1, syntax.exponent);
  }
  return SkipBlanks(text, pos) == text.size();
}

// All digits of the integer and fraction parts as one digit string, without
// its leading zeros: the integer the float rule scales by a power of ten.
class SignificantDigits {
 public:
  SignificantDigits(std::string_view integer_digits, std::string_view fraction_digits) noexcept {
    const size_t integer_start = integer_digits.find_first_not_of('0');
    if (integer_start != std::string_view::npos) {
      head_ = integer_digits.substr(integer_start);
      tail_ = fraction_digits;
    } else {
      const size_t fraction_start = fraction_digits.find_first_not_of('0');
      if (fraction_start != std::string_view::npos) head_ = fraction_digits.substr(fraction_start);
    }
  }

  size_t Count() const noexcept { return head_.size() + tail_.size(); }
  char At(size_t index) const noexcept {
    return index < head_.size() ? head_[index] : tail_[index - head_.size()];
  }
  // Copies the first count digits to out and returns the end of the copy.
  char* CopyFirst(size_t count, char* out) const noexcept {
    const size_t from_head = std::min(count, head_.size());
    out = std::copy_n(head_.data(), from_head, out);
    return std::copy_n(tail_.data(), count - from_head, out);
  }
  bool AnyNonZeroFrom(size_t index) const noexcept {
    for (size_t i = index; i < Count(); ++i) {
      if (At(i) != '0') return true;
    }
    return false;
  }

 private:
  std::string_view head_;
  std::string_view tail_;
};

// The largest 80-bit extended value is 0.D x 10^4933, where D begins with
// these digits; a value that agrees with all of them counts as in range.
constexpr std::string_view kExtendedMaxDigits = "1189731495357231765021263853030970205169";
constexpr int64_t kExtendedMaxDecimalExponent = 4933;

// Whether 0.digits x 10^decimal_exponent lies above the 80-bit extended range.
bool ExceedsExtendedRange(const SignificantDigits& digits, int64_t decimal_exponent) noexcept {
  if (decimal_exponent != kExtendedMaxDecimalExponent) {
    return decimal_exponent > kExtendedMaxDecimalExponent;
  }
  const size_t compared = std::min(digits.Count(), kExtendedMaxDigits.size());
  for (size_t i = 0; i < compared; ++i) {
    if (digits.At(i) != kExtendedMaxDigits[i]) return digits.At(i) > kExtendedMaxDigits[i];
  }
  return false;
}

// No double has a magnitude of 10^309 or more; below 10^-330 everything rounds to zero.
constexpr int64_t kDoubleOverflowExponent = 310;
constexpr int64_t kDoubleZeroExponent = -330;

// Halfway points between doubles have at most 767 significant digits, so the
// first kKeptDigits digits plus one sticky digit for the rest round the same
// way as the whole string.
constexpr size_t kKeptDigits = 800;

FloatStatus NearestDouble(const SignificantDigits& digits, int64_t decimal_exponent, bool negative,
                          double& value) noexcept {
  const double zero = negative ? -0.0 : 0.0;
  if (decimal_exponent >= kDoubleOverflowExponent) return FloatStatus::kOverflow;
  if (decimal_exponent < kDoubleZeroExponent) {
    value = zero;
    return FloatStatus::kOk;
  }
  char buffer[1 + kKeptDigits + 1 + 16];
  char* out = buffer;
  if (negative) *out++ = '-';
  size_t written = std::min(digits.Count(), kKeptDigits);
  out = digits.CopyFirst(written, out);
  if (written < digits.Count() && digits.AnyNonZeroFrom(written)) {
    *out++ = '1';
    ++written;
  }
  *out++ = 'e';
  out = std::to_chars(out, std::end(buffer), decimal_exponent - static_cast<int64_t>(written)).ptr;

  double result = 0;
  const auto [end, error] = std::from_chars(buffer, out, result);
  if (error == std::errc::result_out_of_range) {
    if (decimal_exponent > 0) return FloatStatus::kOverflow;
    value = zero;
    return FloatStatus::kOk;
  }
  if (error != std::errc{} || end != out) return FloatStatus::kInvalid;
  if (std::isinf(result)) return FloatStatus::kOverflow;
  value = result;
  return FloatStatus::kOk;
}

// ---------------------------------------------------------------------------
// Float rule: writing

// |value| as digits d1 d2 ... dk with |value| ~ 0.d1d2...dk x 10^exponent.
struct DecimalForm {
  char digits[24];
  int count = 0;
  int exponent = 0;
};

// Reads the "d.ddde+XX" form that std::to_chars writes in scientific format.
void ReadScientific(const char* first, const char* last, DecimalForm& form) noexcept {
  const char* p = first;
  int count = 0;
  form.digits[count++] = *p++;
  if (*p == '.') {
    for (++p; *p != 'e'; ++p) form.digits[count++] = *p;
  }
  form.count = count;
  ++p;  // 'e'
  const bool negative = *p == '-';
  ++p;  // to_chars always writes the exponent's sign
  int magnitude = 0;
  for (; p != last; ++p) magnitude = magnitude * 10 + (*p - '0');
  form.exponent = (negative ? -magnitude : magnitude) + 1;
}

constexpr int kSignificantDigits = 15;

// The shortest round-trip digits lie within half an ulp of the value, which is
// less than 1.12 units of the 16th digit. So unless the digits from the 16th
// on are near a half unit of the 15th, rounding them at the 16th digit gives
// what rounding the exact 18 digits would.
// Subnormals have fewer significant bits, so this holds for normal values only.
bool ShortestDigitsDecide(double magnitude, const DecimalForm& shortest) noexcept {
  if (magnitude < std::numeric_limits<double>::min()) return false;
  if (shortest.count <= kSignificantDigits) return true;
  const int d16 = shortest.digits[15] - '0';
  const int d17 = shortest.count > 16 ? shortest.digits[16] - '0' : 0;
  const int tenths = d16 * 10 + d17;
  return tenths < 38 || tenths > 62;
}

// The 18-digit form rounds up at the 16th digit exactly when the value is at
// least the 15 leading digits followed by 4995 (a tie there rounds the 18
// digits to the even ...500). In the undecided window of the shortest digits
// the 15 leading digits and the exponent are already those of the 18 digits.
bool DecideSixteenthDigit(double magnitude, DecimalForm& form) noexcept {
  uint64_t leading = 0;
  for (int i = 0; i < kSignificantDigits; ++i) {
    leading = leading * 10 + static_cast<uint64_t>(form.digits[i] - '0');
  }
  const auto up = detail::AtLeastDecimal(magnitude, leading * 10000 + 4995, form.exponent - 19);
  if (!up) return false;
  form.digits[kSignificantDigits] = *up ? '5' : '0';
  form.count = kSignificantDigits + 1;
  return true;
}

// The fewest digits that read back to magnitude.
// 10^0 .. 10^22 are exact doubles.
constexpr auto kExactPowersOfTen = [] {
  std::array<double, 23> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// The shortest digits when they number 15 or fewer, without a general
// conversion. Scaled to 15 integer digits, the value lies within 0.12 of
// the one integer r whose decimal reads back to it, and decimals of that
// scale lie further apart than the values that read back to the double; so
// rounding the scaled value finds r, and r / 10^p, a correctly rounded
// division of exact operands, is what reading r's decimal gives.
bool FewDigitsOf(double magnitude, DecimalForm& form) noexcept {
  if (!(magnitude >= 1e-7 && magnitude < 1e15)) return false;
  const int binary_exponent = static_cast<int>(std::bit_cast<uint64_t>(magnitude) >> 52) - 1023;
  // floor(log10(magnitude)), or one less.
  const int decimal_exponent = (binary_exponent * 78913) >> 18;
  auto scale = static_cast<std::size_t>(14 - decimal_exponent);
  double scaled = magnitude * kExactPowersOfTen[scale];
  if (scaled >= 1e15) scaled = magnitude * kExactPowersOfTen[--scale];
  auto integer = static_cast<uint64_t>(scaled + 0.5);
  if (integer >= 1'000'000'000'000'000 ||
      static_cast<double>(integer) / kExactPowersOfTen[scale] != magnitude) {
    return false;
  }
  // Short decimals scale to many trailing zeros: drop them before writing
  // the digits (at most 14, as integer >= 10^14).
  int zeros = 0;
  for (const auto& [power, count] :
       {std::pair{uint64_t{100'000'000}, 8}, std::pair{uint64_t{10'000}, 4},
        std::pair{uint64_t{100}, 2}, std::pair{uint64_t{10}, 1}}) {
    if (integer % power == 0) {
      integer /= power;
      zeros += count;
    }
  }
  const char* const end = integer <= UINT32_MAX
                              ? detail::PutDecimal(form.digits, static_cast<uint32_t>(integer))
                              : std::to_chars(form.digits, std::end(form.digits), integer).ptr;
  form.count = static_cast<int>(end - form.digits);
  form.exponent = form.count + zeros - static_cast<int>(scale);
  return true;
}

// The shortest digits through the general conversion.
DecimalForm ConvertedShortestDigitsOf(double magnitude) noexcept {
  char text[40];
  DecimalForm form;
  const auto shortest =
      std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific);
  ReadScientific(text, shortest.ptr, form);
  return form;
}

DecimalForm ShortestDigitsOf(double magnitude) noexcept {
  DecimalForm form;
  if (FewDigitsOf(magnitude, form)) return form;
  return ConvertedShortestDigitsOf(magnitude);
}

DecimalForm DigitsOf(double magnitude) noexcept {
  char text[40];
  DecimalForm form = ShortestDigitsOf(magnitude);
  if (ShortestDigitsDecide(magnitude, form)) return form;
  if (magnitude >= std::numeric_limits<double>::min() && DecideSixteenthDigit(magnitude, form)) {
    return form;
  }
  const auto exact18 =
      std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific, 17);
  ReadScientific(text, exact18.ptr, form);
  return form;
}

// The 16th-digit rule: a 16th digit of 5 or more adds one unit to the 15th.
void RoundToSignificantDigits(DecimalForm& form) noexcept {
  if (form.count <= kSignificantDigits) return;
  const bool round_up = form.digits[kSignificantDigits] >= '5';
  form.count = kSignificantDigits;
  if (!round_up) return;
  int i = kSignificantDigits - 1;
  while (i >= 0 && form.digits[i] == '9') form.digits[i--] = '0';
  if (i >= 0) {
    ++form.digits[i];
  } else {
    form.digits[0] = '1';
    form.count = 1;
    ++form.exponent;
  }
}

void DropTrailingZeros(DecimalForm& form) noexcept {
  while (form.count > 1 && form.digits[form.count - 1] == '0') --form.count;
}

constexpr int kSmallestFixedExponent = -3;
constexpr int kLargestFixedExponent = 15;

char* WriteFixed(const DecimalForm& form, char separator, char* out) noexcept {
  const int n = form.exponent;
  if (n > 0) {
    if (form.count <= n) {
      out = std::copy_n(form.digits, form.count, out);
      return std::fill_n(out, n - form.count, '0');
    }
    out = std::copy_n(form.digits, n, out);
    *out++ = separator;
    return std::copy_n(form.digits + n, form.count - n, out);
  }
  *out++ = '0';
  *out++ = separator;
  out = std::fill_n(out, -n, '0');
  return std::copy_n(form.digits, form.count, out);
}

char* WriteExponent(const DecimalForm& form, char separator, char* out) noexcept {
  *out++ = form.digits[0];
  if (form.count > 1) {
    *out++ = separator;
    out = std::copy_n(form.digits + 1, form.count - 1, out);
  }
  *out++ = 'E';
  return std::to_chars(out, out + 5, form.exponent - 1).ptr;  // "-324" at most
}

// Writes the digits in the notation that their exponent calls for.
char* WriteForm(char* out, bool negative, DecimalForm& form, char separator) noexcept {
  DropTrailingZeros(form);
  if (negative) *out++ = '-';
  if (form.exponent >= kSmallestFixedExponent && form.exponent <= kLargestFixedExponent) {
    return WriteFixed(form, separator, out);
  }
  return WriteExponent(form, separator, out);
}

char* WriteNonFinite(char* out, double value) noexcept {
  std::string_view text = "INF";
  if (std::isnan(value)) {
    text = "NAN";
  } else if (value < 0) {
    text = "-INF";
  }
  return std::copy(text.begin(), text.end(), out);
}

// ---------------------------------------------------------------------------
// Hexadecimal text

// Walks the text right to left; on failure reports the (upper-cased) character.
struct HexWalk {
  uint32_t sum = 0;
  std::optional<char> invalid;
};

HexWalk WalkHexText(std::string_view text) noexcept {
  size_t start = 0;
  if (!text.empty() && text[0] == '$') start = 1;
  if (text.size() - start >= 2 && AsciiUpper(text[start + 1]) == 'X') start += 2;
  HexWalk walk;
  uint32_t weight = 1;  // wraps to 0 from the ninth digit from the right on
  for (size_t i = text.size(); i > start; --i) {
    const char c = AsciiUpper(text[i - 1]);
    const int digit = HexDigitValueOf(c);
    if (digit < 0) {
      walk.invalid = c;
      return walk;
    }
    walk.sum += static_cast<uint32_t>(digit) * weight;
    weight *= 16;
  }
  return walk;
}

// ---------------------------------------------------------------------------
// Truncation and rounding to 32 bits

constexpr double kTwoTo63 = 9223372036854775808.0;

// Whether an integral double fits in a signed 64-bit integer.
bool FitsInt64(double integral) noexcept { return integral >= -kTwoTo63 && integral < kTwoTo63; }

int32_t LowBits(double integral) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(integral)));
}

}  // namespace

std::optional<int32_t> TryIntegerFromText(std::string_view text) noexcept {
  text = UpToNul(text);
  size_t pos = SkipBlanks(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const size_t prefix = HexPrefixLength(text, pos);
  pos += prefix;
  if (pos == text.size()) return std::nullopt;
  const std::string_view digits = text.substr(pos);
  return prefix > 0 ? HexDigitsValue(digits, negative) : DecimalDigitsValue(digits, negative);
}

int32_t IntegerFromText(std::string_view text) {
  const auto value = TryIntegerFromText(text);
  if (!value) RaiseInvalidInteger(text);
  return *value;
}

FloatStatus TryFloatFromText(std::string_view text, char decimal_separator,
                             double& value) noexcept {
  FloatSyntax syntax;
  if (!ScanFloatSyntax(UpToNul(text), decimal_separator, syntax)) return FloatStatus::kInvalid;
  const SignificantDigits digits(syntax.integer_digits, syntax.fraction_digits);
  const auto count = static_cast<int64_t>(digits.Count());
  if (count == 0) {
    value = syntax.negative ? -0.0 : 0.0;
    return FloatStatus::kOk;
  }
  const int64_t decimal_exponent =
      count + syntax.exponent - static_cast<int64_t>(syntax.fraction_digits.size());
  if (ExceedsExtendedRange(digits, count) || ExceedsExtendedRange(digits, decimal_exponent)) {
    return FloatStatus::kInvalid;
  }
  return NearestDouble(digits, decimal_exponent, syntax.negative, value);
}

double FloatFromText(std::string_view text, const TFormatSettings& settings) {
  double value = 0;
  switch (TryFloatFromText(text, settings.DecimalSeparator, value)) {
    case FloatStatus::kOk:
      return value;
    case FloatStatus::kOverflow:
      throw EOverflow();
    case FloatStatus::kInvalid:
      break;
  }
  RaiseInvalidFloat(text);
}

std::string FloatText(double value, const TFormatSettings& settings) {
  std::string text;
  AppendFloatText(text, value, settings.DecimalSeparator);
  return text;
}

char* WriteFloatText(char* out, double value, char decimal_separator) noexcept {
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  if (!std::isfinite(value)) return WriteNonFinite(out, value);
  DecimalForm form = DigitsOf(std::fabs(value));
  RoundToSignificantDigits(form);
  return WriteForm(out, value < 0, form, decimal_separator);
}

// For a normal double the shortest digits are the 15-digit form whenever they
// number 15 or fewer (they lie far closer to the value than half a unit of the
// 15th digit), and no form of 15 digits reads back when they number more. A
// subnormal's shortest digits can be fewer than its 15-digit form's, so that
// form is tried first.
char* WriteExactFloatText(char* out, double value, char decimal_separator) noexcept {
  const double magnitude = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return WriteFloatText(out, value, decimal_separator);
  if (magnitude < std::numeric_limits<double>::min()) {
    char* const end = WriteFloatText(out, value, decimal_separator);
    double back = 0;
    const std::string_view written(out, static_cast<std::size_t>(end - out));
    if (TryFloatFromText(written, decimal_separator, back) == FloatStatus::kOk && back == value) {
      return end;
    }
  }
  DecimalForm form;
  if (FewDigitsOf(magnitude, form)) return WriteForm(out, value < 0, form, decimal_separator);
  // Well inside the fixed notation's range, the standard library's shortest
  // fixed text has these same digits and layout, written in one step.
  if (magnitude >= 1e-3 && magnitude < 1e14 && decimal_separator == '.') {
    return std::to_chars(out, out + kLongestFloatText, value, std::chars_format::fixed).ptr;
  }
  form = ConvertedShortestDigitsOf(magnitude);  // FewDigitsOf has already said no
  return WriteForm(out, value < 0, form, decimal_separator);
}

void AppendExactFloatText(std::string& out, double value, char decimal_separator) {
  char text[kLongestFloatText];
  out.append(text, WriteExactFloatText(text, value, decimal_separator));
}

std::string ExactFloatText(double value, const TFormatSettings& settings) {
  std::string text;
  AppendExactFloatText(text, value, settings.DecimalSeparator);
  return text;
}

void AppendFloatText(std::string& out, double value, char decimal_separator) {
  char text[kLongestFloatText];
  out.append(text, WriteFloatText(text, value, decimal_separator));
}

std::string IntegerText(int32_t value) {
  std::string text;
  AppendIntegerText(text, value);
  return text;
}

void AppendIntegerText(std::string& out, int32_t value) {
  char text[12];
  const auto end = std::to_chars(text, std::end(text), value).ptr;
  out.append(text, end);
}

int32_t HexDigitValue(char c) {
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return IntegerFromText(std::string_view(&c, 1));
}

std::optional<int32_t> TryHexTextToInt(std::string_view text) noexcept {
  const HexWalk walk = WalkHexText(text);
  if (walk.invalid) return std::nullopt;
  return static_cast<int32_t>(walk.sum);
}

int32_t HexTextToInt(std::string_view text) {
  const HexWalk walk = WalkHexText(text);
  if (walk.invalid) RaiseInvalidInteger(std::string_view(&*walk.invalid, 1));
  return static_cast<int32_t>(walk.sum);
}

std::optional<int32_t> TryTruncateToInt32(double value) noexcept {
  const double truncated = std::trunc(value);
  if (!FitsInt64(truncated)) return std::nullopt;
  return LowBits(truncated);
}

int32_t TruncateToInt32(double value) {
  const auto result = TryTruncateToInt32(value);
  if (!result) throw EInvalidOp();
  return *result;
}

int32_t RoundToInt32(double value) {
  double rounded = std::trunc(value);
  const double fraction = std::fabs(value - rounded);  // exact for every double
  const double step = value < 0 ? -1.0 : 1.0;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0)) rounded += step;
  if (!FitsInt64(rounded)) throw EInvalidOp();
  return LowBits(rounded);
}

}  // namespace ujson
