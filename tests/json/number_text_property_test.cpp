// Random texts and doubles checked against independent reference conversions.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include <ujson/number_text.h>

namespace ujson {
namespace {

// ---------------------------------------------------------------------------
// Reading: every valid decimal text inside the double range must give what
// the C library's correctly rounded strtod gives (the tests run in the "C" locale).

std::string RandomDigits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

struct RandomDecimal {
  std::string with_point;  // for strtod
  std::string with_comma;  // the same text with ',' as the separator
};

RandomDecimal MakeRandomDecimal(std::mt19937_64& random) {
  const int digit_count = 1 + static_cast<int>(random() % 25);
  const std::string digits = RandomDigits(random, digit_count);
  const auto point = static_cast<std::size_t>(random() % static_cast<unsigned>(digit_count + 1));
  // Keep the magnitude below 10^308 and let it reach deep into the subnormals.
  const int shift = static_cast<int>(point);
  std::uniform_int_distribution<int> exponents(-345 - shift, 307 - shift);
  const int exponent = exponents(random);

  constexpr std::string_view kSigns[] = {"", "-", "+"};
  const std::string_view head = kSigns[random() % 3];
  const std::string_view integer_part = std::string_view(digits).substr(0, point);
  const std::string_view fraction_part = std::string_view(digits).substr(point);
  std::string tail;
  if (exponent != 0 || random() % 2 == 0) {
    tail += (random() % 2 == 0) ? 'e' : 'E';
    if (exponent >= 0 && random() % 2 == 0) tail += '+';
    tail += std::to_string(exponent);
  }
  const bool with_separator = !fraction_part.empty() || random() % 2 == 0;
  RandomDecimal text;
  const auto join = [&](std::string_view separator) {
    std::string joined(head);
    joined.append(integer_part).append(separator).append(fraction_part).append(tail);
    return joined;
  };
  text.with_point = join(with_separator ? "." : "");
  text.with_comma = join(with_separator ? "," : "");
  return text;
}

TEST(FloatFromTextProperty, MatchesStrtodOnRandomDecimalTexts) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 200'000; ++i) {
    const RandomDecimal text = MakeRandomDecimal(random);
    const double expected = std::strtod(text.with_point.c_str(), nullptr);
    double value = 0;
    ASSERT_EQ(TryFloatFromText(text.with_point, '.', value), FloatStatus::kOk) << text.with_point;
    ASSERT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << text.with_point;
    double comma_value = 0;
    ASSERT_EQ(TryFloatFromText(text.with_comma, ',', comma_value), FloatStatus::kOk)
        << text.with_comma;
    ASSERT_EQ(std::bit_cast<uint64_t>(comma_value), std::bit_cast<uint64_t>(expected))
        << text.with_comma;
  }
}

// ---------------------------------------------------------------------------
// Writing: the 15-digit general format computed the plain way, from glibc's
// exact "%.17e" digits, with integer arithmetic for the rounding.

std::string ReferenceFloatText(double value, char separator) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return "<not finite>";
  char exact[64];
  std::snprintf(exact, sizeof exact, "%.17e", std::fabs(value));
  std::string digits18(1, exact[0]);
  digits18.append(exact + 2, 17);
  int exponent = std::atoi(std::strchr(exact, 'e') + 1) + 1;  // value ~ 0.digits x 10^exponent

  unsigned long long first15 = std::stoull(digits18.substr(0, 15));
  if (digits18[15] >= '5') ++first15;
  std::string digits = std::to_string(first15);
  if (digits.size() == 16) {  // 999...9 carried into a new digit
    digits.pop_back();
    ++exponent;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int k = static_cast<int>(digits.size());
  const std::string sep(1, separator);

  std::string text = value < 0 ? "-" : "";
  if (exponent >= -3 && exponent <= 15) {
    if (exponent > 0) {
      const auto places = static_cast<std::size_t>(exponent);
      std::string integer_part = digits.substr(0, places);
      integer_part.append(places - integer_part.size(), '0');
      text += integer_part;
      if (k > exponent) text.append(sep).append(digits, places);
    } else {
      text.append("0").append(sep).append(static_cast<std::size_t>(-exponent), '0').append(digits);
    }
  } else {
    text += digits.substr(0, 1);
    if (k > 1) text.append(sep).append(digits, 1);
    text.append("E").append(std::to_string(exponent - 1));
  }
  return text;
}

void ExpectFloatTextMatchesReference(double value) {
  std::string text;
  AppendFloatText(text, value, '.');
  ASSERT_EQ(text, ReferenceFloatText(value, '.')) << std::hexfloat << value;
}

TEST(FloatTextProperty, MatchesTheReferenceOnRandomBitPatterns) {
  std::mt19937_64 random(977);
  for (int i = 0; i < 200'000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    ExpectFloatTextMatchesReference(value);
  }
}

TEST(FloatTextProperty, MatchesTheReferenceAroundPowersOfTwoAndTen) {
  // Powers of two have the narrowest rounding interval below them.
  const double inf = std::numeric_limits<double>::infinity();
  for (int e = -1074; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    for (const double value : {power, std::nextafter(power, 0.0), std::nextafter(power, inf)}) {
      ExpectFloatTextMatchesReference(value);
    }
  }
  for (int e = -323; e <= 308; ++e) {
    const double power = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
    for (const double value : {power, std::nextafter(power, 0.0), std::nextafter(power, inf)}) {
      ExpectFloatTextMatchesReference(value);
    }
  }
}

TEST(FloatTextProperty, MatchesTheReferenceNearSixteenthDigitHalves) {
  // Doubles nearest to 15 digits followed by a 5 sit right at the rounding decision.
  std::mt19937_64 random(4242);
  std::uniform_int_distribution<int> exponents(-338, 290);  // subnormals to 10^308
  for (int i = 0; i < 50'000; ++i) {
    std::string text = "1";
    text.append(RandomDigits(random, 14))
        .append("5")
        .append(RandomDigits(random, static_cast<int>(random() % 3)))
        .append("e")
        .append(std::to_string(exponents(random)));
    ExpectFloatTextMatchesReference(std::strtod(text.c_str(), nullptr));
  }
}

TEST(FloatTextProperty, MatchesTheReferenceNearSixteenthDigitHalvesAtCommonMagnitudes) {
  // Where the decision is taken with integer arithmetic: 1e-9 to 1e46, any leading digit.
  std::mt19937_64 random(8080);
  std::uniform_int_distribution<int> exponents(-23, 31);
  for (int i = 0; i < 100'000; ++i) {
    std::string text(1, static_cast<char>('1' + random() % 9));
    text.append(RandomDigits(random, 14))
        .append(random() % 2 ? "5" : "4")
        .append(RandomDigits(random, static_cast<int>(random() % 4)))
        .append("e")
        .append(std::to_string(exponents(random)));
    const double value = std::strtod(text.c_str(), nullptr);
    ExpectFloatTextMatchesReference(value);
    ExpectFloatTextMatchesReference(std::nextafter(value, 0.0));
    ExpectFloatTextMatchesReference(-std::nextafter(value, 1e300));
  }
}

}  // namespace
}  // namespace ujson
