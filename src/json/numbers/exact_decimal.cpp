// Exact comparisons between decimal and binary numbers.
#include "numbers/exact_decimal.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

namespace ujson::detail {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int kLargestPowerOfFive = 27;  // 5^27 < 2^63

constexpr auto kPowersOfFive = [] {
  std::array<uint64_t, kLargestPowerOfFive + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

// 10^0 .. 10^22 are exact doubles.
constexpr int kLargestExactPowerOfTen = 22;
constexpr auto kPowersOfTen = [] {
  std::array<double, kLargestExactPowerOfTen + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

constexpr uint64_t kHiddenBit = uint64_t{1} << 52;

// The sign of x * 2^shift - y, for shift >= 0 and x, y below 2^127.
int CompareShifted(Uint128 x, int shift, Uint128 y) noexcept {
  if (x == 0) return y == 0 ? 0 : -1;
  if (shift >= 127 || (x >> (127 - shift)) != 0) return 1;  // x * 2^shift >= 2^127 > y
  const Uint128 shifted = x << shift;
  return shifted < y ? -1 : (shifted > y ? 1 : 0);
}

// The sign of n x 10^k - m x 2^e, for |k| <= 27, n < 2^64 and m < 2^63.
int CompareDecimalToBinary(uint64_t n, int k, uint64_t m, int e) noexcept {
  // n x 10^k = n x 5^k x 2^k: the powers of five go to the side they multiply.
  Uint128 decimal = n;
  Uint128 binary = m;
  if (k >= 0) {
    decimal *= kPowersOfFive[static_cast<std::size_t>(k)];
  } else {
    binary *= kPowersOfFive[static_cast<std::size_t>(-k)];
  }
  const int shift = k - e;
  if (shift >= 0) return CompareShifted(decimal, shift, binary);
  return -CompareShifted(binary, -shift, decimal);
}

struct BinaryForm {
  uint64_t mantissa;  // with the hidden bit
  int exponent;       // value = mantissa x 2^exponent
};

BinaryForm Decompose(double normal) noexcept {
  const auto bits = std::bit_cast<uint64_t>(normal);
  return {(bits & (kHiddenBit - 1)) | kHiddenBit, static_cast<int>(bits >> 52) - 1075};
}

}  // namespace

std::optional<bool> AtLeastDecimal(double magnitude, uint64_t n, int k) noexcept {
  if (k < -kLargestPowerOfFive || k > kLargestPowerOfFive) return std::nullopt;
  const BinaryForm binary = Decompose(magnitude);
  return CompareDecimalToBinary(n, k, binary.mantissa, binary.exponent) <= 0;
}

std::optional<double> NearestDoubleOfShortDecimal(uint64_t digits, int exponent) noexcept {
  if (digits == 0 || exponent < -kLargestExactPowerOfTen || exponent > kLargestExactPowerOfTen) {
    return std::nullopt;
  }
  const double scale = kPowersOfTen[static_cast<std::size_t>(std::abs(exponent))];
  // Exact operands give a correctly rounded result in one operation.
  const auto approximate = static_cast<double>(digits);
  double candidate = exponent < 0 ? approximate / scale : approximate * scale;
  if (digits <= kHiddenBit * 2) return candidate;

  // Two roundings: the candidate may be a unit off. Step it until the exact
  // value lies between its two midpoints (1e-22 to 2e41: always normal).
  for (;;) {
    const BinaryForm binary = Decompose(candidate);
    const int above =
        CompareDecimalToBinary(digits, exponent, binary.mantissa * 2 + 1, binary.exponent - 1);
    if (above > 0 || (above == 0 && (binary.mantissa & 1) != 0)) {
      candidate = std::nextafter(candidate, HUGE_VAL);
      if (above == 0) return candidate;
      continue;
    }
    // Below a power of two the neighbour is half as far.
    const bool power_of_two = binary.mantissa == kHiddenBit;
    const int below =
        power_of_two
            ? CompareDecimalToBinary(digits, exponent, binary.mantissa * 4 - 1, binary.exponent - 2)
            : CompareDecimalToBinary(digits, exponent, binary.mantissa * 2 - 1,
                                     binary.exponent - 1);
    if (below < 0 || (below == 0 && (binary.mantissa & 1) != 0)) {
      candidate = std::nextafter(candidate, 0.0);
      if (below == 0) return candidate;
      continue;
    }
    return candidate;
  }
}

}  // namespace ujson::detail
