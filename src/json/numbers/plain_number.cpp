// One-pass reading of the common number tokens: strict JSON numbers.
#include "numbers/plain_number.h"

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "numbers/digit_run.h"
#include "numbers/exact_decimal.h"
#include "text/ascii.h"

namespace ujson::detail {
namespace {

static_assert(std::endian::native == std::endian::little, "EightDigits reads bytes low first");

// Whether the eight bytes at p are all digits; if so, their value.
bool EightDigits(const char* p, uint64_t& value) noexcept {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  constexpr uint64_t kZeros = 0x3030303030303030;
  constexpr uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  if ((word & kHighNibbles) != kZeros || ((word + 0x0606060606060606) & kHighNibbles) != kZeros) {
    return false;
  }
  value = ValueOfEightDigits(word - kZeros);
  return true;
}

// Adds the digits from p to the accumulated value; returns the end of them.
const char* TakeDigits(const char* p, const char* last, uint64_t& value, int& count) noexcept {
  uint64_t eight = 0;
  while (last - p >= 8 && EightDigits(p, eight)) {
    value = value * 100000000 + eight;  // wraps when count passes 19: then unused
    count += 8;
    p += 8;
  }
  for (; p != last && IsDigit(*p); ++p) {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    ++count;
  }
  return p;
}

const char* SkipZeros(const char* p, const char* last) noexcept {
  while (p != last && *p == '0') ++p;
  return p;
}

constexpr int kLongestExactDigits = 18;  // below 2^63
constexpr std::size_t kLongestFraction = 32;
constexpr int kExactDigits = 19;  // below 2^64

}  // namespace

bool ReadPlainNumber(const char* first, const char* last, PlainNumber& number) noexcept {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;

  // All digits of the integer and fraction parts, leading zeros aside.
  uint64_t digits = 0;
  int significant = 0;
  const char* const integer_start = p;
  p = TakeDigits(SkipZeros(p, last), last, digits, significant);
  const auto integer_count = p - integer_start;
  if (integer_count == 0) return false;

  int fraction_count = 0;
  const bool has_fraction = p != last && *p == '.';
  if (has_fraction) {
    const char* const fraction_start = ++p;
    if (significant == 0) p = SkipZeros(p, last);
    p = TakeDigits(p, last, digits, significant);
    fraction_count = static_cast<int>(p - fraction_start);
    if (fraction_count == 0) return false;
  }

  int exponent = 0;
  const bool has_exponent = p != last && (*p == 'e' || *p == 'E');
  if (has_exponent) {
    ++p;
    const bool negative_exponent = p != last && *p == '-';
    if (p != last && (*p == '+' || *p == '-')) ++p;
    const char* const exponent_start = p;
    for (; p != last && IsDigit(*p) && p - exponent_start < 4; ++p)
      exponent = exponent * 10 + (*p - '0');
    const auto exponent_count = p - exponent_start;
    if (exponent_count == 0 || exponent_count > 3) return false;
    if (negative_exponent) exponent = -exponent;
  }
  number.end = p;

  if (!has_fraction && !has_exponent) {
    if (significant > kLongestExactDigits) return false;
    const auto magnitude = static_cast<int64_t>(digits);
    const int64_t value = negative ? -magnitude : magnitude;
    if (value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
      number.is_integer = true;
      number.integer = static_cast<int32_t>(value);
    } else {
      number.is_exact = true;
      number.exact = value;
      number.real = static_cast<double>(value);
    }
    return true;
  }
  if (static_cast<std::size_t>(p - first) > kLongestFraction) return false;
  number.is_integer = false;
  double magnitude = 0;
  if (significant > 0) {
    std::optional<double> nearest;
    if (significant <= kExactDigits) {
      nearest = NearestDoubleOfShortDecimal(digits, exponent - fraction_count);
    }
    if (nearest) {
      magnitude = *nearest;
    } else {
      const auto result = std::from_chars(negative ? first + 1 : first, p, magnitude);
      if (result.ec != std::errc() || result.ptr != p) return false;
    }
  }
  number.real = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace ujson::detail
