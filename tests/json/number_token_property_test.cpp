// Numbers in documents: the one-pass reader of plain JSON numbers must give
// what the integer and float rules give for the same token, bit for bit, and
// leave the cursor on the character after the token.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include <ujson/tokener.h>
#include <ujson/values.h>

namespace ujson {
namespace {

// The cascade spelled out with the public rules: integer, then float; a
// number in form beyond the double range keeps its text (every token here is
// one in form).
void ExpectReadAsTheRulesSay(const std::string& token) {
  JSONTokener tokener(token + ",x");
  const ValuePtr value = tokener.ReadValue();
  ASSERT_EQ(tokener.ReadChar(), ',') << token;
  if (const auto integer = TryIntegerFromText(token)) {
    ASSERT_EQ(value->Kind(), ValueKind::kInteger) << token;
    ASSERT_EQ(static_cast<const Integer&>(*value).Value(), *integer) << token;
    return;
  }
  double expected = 0;
  if (TryFloatFromText(token, '.', expected) != FloatStatus::kOk) {
    ASSERT_EQ(value->Kind(), ValueKind::kDouble) << token;
    ASSERT_EQ(value->AsText(), token);
    const double nearest = static_cast<const Double&>(*value).Value();
    ASSERT_TRUE(std::isinf(nearest) || nearest == 0) << token;
    ASSERT_EQ(std::signbit(nearest), token[0] == '-') << token;
    return;
  }
  ASSERT_EQ(value->Kind(), ValueKind::kDouble) << token;
  ASSERT_EQ(std::bit_cast<uint64_t>(static_cast<const Double&>(*value).Value()),
            std::bit_cast<uint64_t>(expected))
      << token;
}

std::string Digits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

TEST(NumberTokenProperty, RandomPlainNumbersReadAsTheRulesSay) {
  std::mt19937_64 random(31337);
  for (int i = 0; i < 200'000; ++i) {
    std::string token = random() % 2 ? "-" : "";
    token += Digits(random, 1 + static_cast<int>(random() % 20));
    if (random() % 4 != 0) {
      token += '.';
      token += Digits(random, 1 + static_cast<int>(random() % 20));
    }
    if (random() % 3 == 0) {
      token += random() % 2 ? "e" : "E";
      const int sign = static_cast<int>(random() % 3);
      if (sign > 0) token += sign == 1 ? "-" : "+";
      token += Digits(random, 1 + static_cast<int>(random() % 3));
    }
    ExpectReadAsTheRulesSay(token);
  }
}

TEST(NumberTokenProperty, HalfwayPointsBetweenDoublesRoundToEven) {
  // m x 2^k + 2^(k-1) lies exactly between two doubles when m has 53 bits.
  std::mt19937_64 random(2718);
  for (int i = 0; i < 50'000; ++i) {
    const uint64_t mantissa = (random() >> 11) | (uint64_t{1} << 52);
    const int shift = 1 + static_cast<int>(random() % 10);
    const uint64_t halfway = (mantissa << shift) + (uint64_t{1} << (shift - 1));
    const std::string digits = std::to_string(halfway);
    ExpectReadAsTheRulesSay(digits + ".0");
    ExpectReadAsTheRulesSay("-" + digits + "e0");
    // The same value with the point moved into the digits.
    const std::size_t point = 1 + random() % (digits.size() - 1);
    ExpectReadAsTheRulesSay(digits.substr(0, point) + "." + digits.substr(point) + "e" +
                            std::to_string(digits.size() - point));
  }
}

TEST(NumberTokenProperty, ShapesAtTheEdgesOfTheOnePassReader) {
  const char* tokens[] = {"007",
                          "007.5",
                          "0000000001",
                          "1234567890",
                          "-999999999",
                          "999999999",
                          "-0.0",
                          "0e5",
                          "0.000",
                          "1E5",
                          "1e+5",
                          "1e-5",
                          "1e999",
                          "1e-999",
                          "1e1000",
                          "5.",
                          "5.e3",
                          "1.5e",
                          "1.5e+",
                          "-.5",
                          "2e-22",
                          "9e22",
                          "1e23",
                          "1e-23",
                          "9007199254740993.0",
                          "9007199254740995e0",
                          "18446744073709551615.5",
                          "1844674407370955161.5e3",
                          "0.00000000000000000000000000000001234567890123456789",
                          "123456789.123456789e-10",
                          "-65.613616999999977",
                          "4.9e-324",
                          "2.2250738585072011e-308"};
  for (const char* token : tokens) ExpectReadAsTheRulesSay(token);
}

TEST(NumberTokenProperty, TokenEndsWhereTheGrammarSaysInsideContainers) {
  const TJSONObject document("{a:[1.5,-2e3],b:12 ,c:0.25\t,d:7}//\n");
  EXPECT_EQ(document.AsText(), R"({"a":[1.5,-2000],"b":12,"c":0.25,"d":7})");
  const TJSONObject blank_inside("{a:1.5 e3}");
  EXPECT_EQ(blank_inside.AsText(), R"({"a":"1.5 e3"})");
}

}  // namespace
}  // namespace ujson
