// Doubles read from decimals of at most 15 significant digits are written
// back as those very decimals, by both float writers, in fixed notation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include <ujson/number_text.h>

namespace ujson {
namespace {

// digits (no trailing zero) as 0.digits x 10^exponent, in fixed notation.
std::string FixedText(const std::string& digits, int exponent) {
  const auto count = static_cast<int>(digits.size());
  if (exponent <= 0) return "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
  if (exponent < count) {
    const auto point = static_cast<std::size_t>(exponent);
    return digits.substr(0, point) + "." + digits.substr(point);
  }
  return digits + std::string(static_cast<std::size_t>(exponent - count), '0');
}

TEST(ShortFloatText, DecimalsOfUpToFifteenDigitsComeBackAsWritten) {
  std::mt19937_64 random(615);
  for (int i = 0; i < 200'000; ++i) {
    const int count = 1 + static_cast<int>(random() % 15);
    std::string digits;
    for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + random() % 10);
    digits.front() = static_cast<char>('1' + random() % 9);
    digits.back() = static_cast<char>('1' + random() % 9);
    // 0.0001 up to 10^15: the writers' fixed notation.
    const int exponent = -3 + static_cast<int>(random() % 19);
    std::string text = FixedText(digits, exponent);
    if (random() % 2 != 0) text.insert(0, 1, '-');
    const double value = std::strtod(text.c_str(), nullptr);
    char written[kLongestFloatText];
    ASSERT_EQ(std::string(written, WriteExactFloatText(written, value, '.')), text);
    ASSERT_EQ(std::string(written, WriteFloatText(written, value, '.')), text);
  }
}

TEST(ShortFloatText, ExamplesAtTheEdgesOfTheScales) {
  const char* const cases[] = {
      "0.0001",
      "0.000123456789012345",
      "999999999999999",
      "100000000000000",
      "0.1",
      "0.3",
      "123.456",
      "-654.321",
      "1.5",
      "0.000999999999999999",
  };
  for (const char* text : cases) {
    const double value = std::strtod(text, nullptr);
    char written[kLongestFloatText];
    EXPECT_EQ(std::string(written, WriteExactFloatText(written, value, '.')), text);
  }
}

}  // namespace
}  // namespace ujson
