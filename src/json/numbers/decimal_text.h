// 32-bit integers in decimal, two digits a step from a table. Unlike a
// division-by-100 loop, the steps of a number do not wait on one another.
#pragma once

#include <cstdint>
#include <cstring>

namespace ujson::detail {

struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text{} {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
inline constexpr DigitPairs kDigitPairs{};

inline void PutDigitPair(char* out, uint32_t pair) noexcept {
  std::memcpy(out, kDigitPairs.text + 2 * pair, 2);
}

// n / 100 for every n below 43,699 (here: below 10,000).
constexpr uint32_t HundredsOf(uint32_t n) noexcept { return n * 5243 >> 19; }

// Exactly four digits, leading zeros included: n < 10,000.
inline void PutFourDigits(char* out, uint32_t n) noexcept {
  const uint32_t high = HundredsOf(n);
  PutDigitPair(out, high);
  PutDigitPair(out + 2, n - high * 100);
}

// One to four digits, no leading zero: n < 10,000.
inline char* PutUpToFourDigits(char* out, uint32_t n) noexcept {
  if (n < 100) {
    if (n < 10) {
      *out = static_cast<char>('0' + n);
      return out + 1;
    }
    PutDigitPair(out, n);
    return out + 2;
  }
  const uint32_t high = HundredsOf(n);
  const uint32_t low = n - high * 100;
  if (high < 10) {
    *out = static_cast<char>('0' + high);
    PutDigitPair(out + 1, low);
    return out + 3;
  }
  PutDigitPair(out, high);
  PutDigitPair(out + 2, low);
  return out + 4;
}

// n in decimal, as std::to_chars writes it; out has room for 10 bytes.
inline char* PutDecimal(char* out, uint32_t n) noexcept {
  if (n < 10000) return PutUpToFourDigits(out, n);
  if (n < 100000000) {
    const uint32_t high = n / 10000;
    out = PutUpToFourDigits(out, high);
    PutFourDigits(out, n - high * 10000);
    return out + 4;
  }
  const uint32_t top = n / 100000000;  // 1 to 42
  const uint32_t rest = n - top * 100000000;
  const uint32_t high = rest / 10000;
  out = PutUpToFourDigits(out, top);
  PutFourDigits(out, high);
  PutFourDigits(out + 4, rest - high * 10000);
  return out + 8;
}

// The same for a signed value; room for 11 bytes.
inline char* PutDecimal(char* out, int32_t value) noexcept {
  auto magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0u - magnitude;
  }
  return PutDecimal(out, magnitude);
}

}  // namespace ujson::detail
