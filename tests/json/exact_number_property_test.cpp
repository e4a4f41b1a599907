// For random doubles and 64-bit integers: written, then read, the value is
// the same.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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
