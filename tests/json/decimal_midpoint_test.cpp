// Long decimals with a scale: the reader must round exactly, also where the
// decimal lies on, or next to, the midpoint between two doubles.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include <ujson/number_text.h>
#include <ujson/tokener.h>
#include <ujson/values.h>

namespace ujson {
namespace {

void ExpectNearestDouble(const std::string& token) {
  double expected = 0;
  ASSERT_EQ(TryFloatFromText(token, '.', expected), FloatStatus::kOk) << token;
  JSONTokener tokener(token + ",");
  const ValuePtr value = tokener.ReadValue();
  const Double* real = value->As<Double>();
  ASSERT_NE(real, nullptr) << token;
  EXPECT_EQ(std::bit_cast<uint64_t>(real->Value()), std::bit_cast<uint64_t>(expected)) << token;
}

// The text of digits x 10^exponent and of its two decimal neighbours.
void ExpectNearestAround(uint64_t digits, int exponent) {
  std::string scale = "e";
  scale += std::to_string(exponent);
  for (const uint64_t near : {digits - 1, digits, digits + 1}) {
    const std::string text = std::to_string(near) + scale;
    ExpectNearestDouble(text);
    ExpectNearestDouble(std::string(1, '-').append(text));
  }
}

uint64_t Power(uint64_t base, int exponent) {
  uint64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

TEST(DecimalMidpoint, MultipliedMidpointsRoundToEven) {
  // odd x 2^s with odd of 54 bits is a midpoint; written as d x 10^k with
  // odd = q x 5^k and d = q x 2^(s-k).
  std::mt19937_64 random(54);
  for (int k = 1; k <= 22; ++k) {
    const uint64_t five = Power(5, k);
    for (int i = 0; i < 300; ++i) {
      const uint64_t low = ((uint64_t{1} << 53) + five - 1) / five;
      const uint64_t high = ((uint64_t{1} << 54) - 1) / five;
      if (low > high) break;
      uint64_t q = low + random() % (high - low + 1);
      if (q % 2 == 0) q = q + 1 <= high ? q + 1 : q - 1;
      if (q < low) continue;
      const int s = static_cast<int>(random() % 4);
      ExpectNearestAround(q << s, k);
    }
  }
}

TEST(DecimalMidpoint, DividedMidpointsRoundToEven) {
  // t / 2^k with t odd of 54 bits is a midpoint; written as (t x 5^k) x 10^-k.
  std::mt19937_64 random(45);
  for (int k = 1; k <= 4; ++k) {
    for (int i = 0; i < 2000; ++i) {
      const uint64_t t = ((random() >> 10) | (uint64_t{1} << 53)) | 1;
      ExpectNearestAround(t * Power(5, k), -k);
    }
  }
}

TEST(DecimalMidpoint, RandomLongDecimalsWithAScale) {
  std::mt19937_64 random(1917);
  for (int i = 0; i < 100'000; ++i) {
    const uint64_t digits = (random() % 9'000'000'000'000'000'000ull) + 10'000'000'000'000'000ull;
    const int exponent = static_cast<int>(random() % 45) - 22;
    std::string text = std::to_string(digits);
    text += 'e';
    text += std::to_string(exponent);
    ExpectNearestDouble(text);
  }
}

}  // namespace
}  // namespace ujson
