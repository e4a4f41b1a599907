// The usual numbers of data, read in one digit loop: kept inline so that the
// parser's array loops read a number without a call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numbers/digit_run.h"
#include "numbers/exact_decimal.h"
#include "reader/bare_token_chars.h"
#include "text/ascii.h"

namespace ujson::detail {

// A number of the one-loop shape: '-'?, up to 19 digits with at most one '.'
// between digits (18 without one), no exponent.
struct ShortNumber {
  bool is_real = false;
  int64_t integer = 0;  // when !is_real
  double real = 0;      // when is_real: the nearest double
};

// Reads the number that starts at start, which must end as a bare token
// ends; returns its end, or nullptr for any other shape. Below 10^15 the
// digits and the power of ten are exact doubles, so one division gives the
// nearest double, as the float rule does; longer digits take the exact
// comparison. An integer fits 64 bits exactly.
inline const char* ScanShortNumber(const char* start, const char* end,
                                   ShortNumber& number) noexcept {
  constexpr int kExactDivisionDigits = 15;
  constexpr int kShortIntegerDigits = 18;  // below 2^63
  constexpr int kShortDigits = 19;         // below 2^64
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = start;
  const bool negative = *p == '-';
  if (negative) ++p;
  const char* const digits_start = p;
  uint64_t digits = 0;
  p = TakeDigitRun(p, end, digits);
  const auto integer_count = p - digits_start;
  if (integer_count == 0) return nullptr;
  std::ptrdiff_t fraction_count = 0;
  if (p != end && *p == '.') {
    const char* const fraction_start = ++p;
    p = TakeDigitRun(p, end, digits);
    fraction_count = p - fraction_start;
    if (fraction_count == 0) return nullptr;
  }
  const auto count = integer_count + fraction_count;
  if (count > (fraction_count > 0 ? kShortDigits : kShortIntegerDigits)) return nullptr;
  if (p != end && (*p == 'e' || *p == 'E' || ContinuesBareToken(*p))) return nullptr;
  number.is_real = fraction_count > 0;
  if (number.is_real) {
    double magnitude = 0;
    if (count <= kExactDivisionDigits) {
      magnitude = static_cast<double>(digits) / kPowersOfTen[fraction_count];
    } else if (digits != 0) {
      magnitude = *NearestDoubleOfShortDecimal(digits, -static_cast<int>(fraction_count));
    }
    number.real = negative ? -magnitude : magnitude;
  } else {
    number.integer = negative ? -static_cast<int64_t>(digits) : static_cast<int64_t>(digits);
  }
  return p;
}

}  // namespace ujson::detail
