// For random doubles and 64-bit integers: written, then read, the value is
// the same.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <ujson/json_array.h>
#include <ujson/json_document.h>
#include <ujson/values.h>

namespace ujson {
namespace {

constexpr int kRounds = 20000;

const TZAbstractObject& OnlyItem(const TJSONDocument& document) {
  return document.Root().AsArray()->Fetch(0);
}

std::string Bracketed(const std::string& text) {
  std::string array = "[";
  array += text;
  array += ']';
  return array;
}

// Reads text as a document's only value.
double ReadBack(const std::string& text) {
  const auto document = TJSONDocument::Parse(Bracketed(text));
  const TZAbstractObject& value = OnlyItem(*document);
  EXPECT_TRUE(value.IsNumber()) << text;
  return value.As<Number>()->AsDouble();
}

TEST(ExactNumberProperty, RandomDoublesReadBackBitForBit) {
  std::mt19937_64 random(20261216);
  for (int i = 0; i < kRounds; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value) || value == 0) continue;
    const std::string text = Double(value).AsText();
    ASSERT_EQ(std::bit_cast<uint64_t>(ReadBack(text)), std::bit_cast<uint64_t>(value)) << text;
  }
}

TEST(ExactNumberProperty, RandomDecimalsOfUpToSeventeenDigitsReadBackBitForBit) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> digits(1, 17);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < kRounds; ++i) {
    std::string source = std::to_string(random() % 100000000000000000ull);
    source.resize(std::min<std::size_t>(source.size(), static_cast<std::size_t>(digits(random))));
    source += 'e';
    source += std::to_string(exponent(random));
    const double value = std::stod(source);
    const std::string text = Double(value).AsText();
    ASSERT_EQ(std::bit_cast<uint64_t>(ReadBack(text)), std::bit_cast<uint64_t>(value))
        << source << " -> " << text;
  }
}

// The text of a value's shortest digits in the writer's layout, built from
// the standard library's shortest scientific form: fixed notation while the
// decimal point falls from three places before the digits to fifteen after the
// first, "E" notation otherwise.
std::string ShortestText(double value) {
  char scientific[40];
  const char* end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                  std::chars_format::scientific)
                        .ptr;
  std::string text(static_cast<const char*>(scientific), end);
  const bool negative = text.front() == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::stoi(text.substr(e + 1));
  std::string digits = text.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);  // the point
  std::string out = negative ? "-" : "";
  const int point = exponent + 1;  // digits before the point
  const auto size = static_cast<int>(digits.size());
  if (point < -3 || point > 15) {
    out += digits.front();
    if (size > 1) out.append(".").append(digits, 1);
    return out.append("E").append(std::to_string(exponent));
  }
  if (point <= 0) {
    return out.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
  }
  if (size <= point) return out.append(digits).append(static_cast<std::size_t>(point - size), '0');
  const auto whole = static_cast<std::size_t>(point);
  return out.append(digits, 0, whole).append(".").append(digits, whole);
}

// Values of every decimal scale around the fixed notation's range, both with
// all seventeen digits and as short decimals, come out in their fewest digits.
TEST(ExactNumberProperty, DoublesAreWrittenInTheirShortestDigits) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> scale(-7, 17);
  std::uniform_int_distribution<int> kept(1, 17);
  for (int i = 0; i < kRounds; ++i) {
    const double full = mantissa(random) * std::pow(10.0, scale(random));
    char text[40];
    const int digits = kept(random);
    std::snprintf(text, sizeof text, "%.*e", digits - 1, full);
    for (double value : {full, -full, std::stod(text)}) {
      ASSERT_EQ(Double(value).AsText(), ShortestText(value)) << text;
    }
  }
}

template <typename Integral>
std::string DecimalText(Integral value) {
  char text[24];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(ExactNumberProperty, Random64BitIntegersAreWrittenDigitForDigit) {
  std::mt19937_64 random(11);
  for (int i = 0; i < kRounds; ++i) {
    const uint64_t bits = random() >> (random() % 64);  // every length of number
    for (const std::string& text : {DecimalText(bits), DecimalText(static_cast<int64_t>(bits)),
                                    DecimalText(-static_cast<int64_t>(bits >> 1))}) {
      const auto document = TJSONDocument::Parse(Bracketed(text));
      ASSERT_EQ(document->AsText(), Bracketed(text));
      const auto again = TJSONDocument::Parse(document->AsText());
      ASSERT_EQ(again->AsText(), Bracketed(text));
    }
  }
}

}  // namespace
}  // namespace ujson
