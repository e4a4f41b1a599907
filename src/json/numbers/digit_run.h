// Runs of decimal digits read eight bytes at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/ascii.h"

namespace ujson::detail {

static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

// The value of eight digit values 0 to 9, one a byte, the first in the lowest
// byte: pairs, then quads, then all eight, most significant first.
inline uint64_t ValueOfEightDigits(uint64_t word) noexcept {
  word = (word * 10) + (word >> 8);
  return (((word & 0x000000FF000000FF) * (100 + (1000000ull << 32))) +
          (((word >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32)))) >>
         32;
}

// How many of the eight bytes at p are digits before the first that is not
// one, and the value of those digits.
inline int LeadingDigitsOfWord(const char* p, uint64_t& value) noexcept {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  word ^= 0x3030303030303030;  // a digit byte becomes 0 to 9
  // A byte's high bit is set when it is 10 or more: no sum carries into the next byte.
  const uint64_t not_digit =
      (((word & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | word) & 0x8080808080808080;
  const int count = not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
  if (count == 0) {
    value = 0;
    return 0;
  }
  // The digits to the top bytes, zeros before them.
  value = ValueOfEightDigits(word << 8 * (8 - count));
  return count;
}

// Adds the digits from p on to value (which wraps beyond 19 digits: the
// caller then rejects the run by its length); returns the end of the run.
inline const char* TakeDigitRun(const char* p, const char* end, uint64_t& value) noexcept {
  static constexpr uint64_t kScale[] = {1,      10,      100,      1000,     10000,
                                        100000, 1000000, 10000000, 100000000};
  while (end - p >= 8) {
    uint64_t part = 0;
    const int count = LeadingDigitsOfWord(p, part);
    value = value * kScale[count] + part;
    p += count;
    if (count < 8) return p;
  }
  for (; p != end && IsDigit(*p); ++p) value = value * 10 + static_cast<uint64_t>(*p - '0');
  return p;
}

}  // namespace ujson::detail
