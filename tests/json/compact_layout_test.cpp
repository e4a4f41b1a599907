// Arrays whose items are all arrays hold them side by side, and a Double is
// 8 bytes beside its table pointer, with an exact integer boxed in a NaN:
// every item must still be a value of its own class, and no double's bits
// may be taken for a box.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <ujson/json_array.h>
#include <ujson/json_document.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include <ujson/tokener.h>
#include <ujson/values.h>

namespace ujson {
namespace {

struct NestingCase {
  std::string_view text;
  std::string_view compact;  // AsText of the root
  std::string_view second;   // AsText of the root's item 1; "" when it is absent
};

class ArraysOfArrays : public testing::TestWithParam<NestingCase> {};

TEST_P(ArraysOfArrays, EachItemIsAnArrayOfItsOwnAtItsIndex) {
  const NestingCase& c = GetParam();
  const auto document = TJSONDocument::Parse(c.text);
  EXPECT_EQ(document->Root().AsText(), c.compact);
  const TJSONArray& root = *document->Root().AsArray();
  const TZAbstractObject* second = root.Find(1);
  if (c.second.empty()) {
    EXPECT_EQ(second, nullptr);
  } else {
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->AsText(), c.second);
  }
  EXPECT_NE(root.Find(0), second);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ArraysOfArrays,
    testing::Values(NestingCase{"[[1,2.5],[],[\"a\",null]]", "[[1,2.5],[],[\"a\",null]]", "[]"},
                    NestingCase{"[[[1]],[[2],[3,[4]]]]", "[[[1]],[[2],[3,[4]]]]", "[[2],[3,[4]]]"},
                    // Anything else among the arrays: each item is a value of its own.
                    NestingCase{"[[1],,[2]]", "[[1],null,[2]]", ""},
                    NestingCase{"[[1],2,[3]]", "[[1],2,[3]]", "2"},
                    NestingCase{"[[1],{\"k\":[2]},[3]]", "[[1],{\"k\":[2]},[3]]", "{\"k\":[2]}"},
                    // Top-level arrays one after another make a sequence.
                    NestingCase{"[1] [2,3]", "[[1],[2,3]]", "[2,3]"}));

TEST(ArraysOfArrays, AnArrayInAKeysPlaceGivesItsText) {
  const auto document = TJSONDocument::Parse("{[[1],[2]]:[[3],[4]]}");
  const TJSONObject& object = *document->Root().AsObject();
  EXPECT_EQ(object.KeyAt(0), "[[1],[2]]");
  EXPECT_EQ(object.ValueAt(0)->AsText(), "[[3],[4]]");
}

TEST(ArraysOfArrays, AMeshKeepsEveryVertex) {
  std::string text = "[";
  for (int i = 0; i < 5000; ++i) {
    text.append("[").append(std::to_string(i)).append(".5,").append(std::to_string(-i));
    text.append(",1e").append(std::to_string(i % 9)).append("],");
  }
  text.back() = ']';
  JSONTokener tokener(text);
  const TJSONArray mesh(tokener);
  ASSERT_EQ(mesh.Count(), 5000);
  const TJSONArray& last = *mesh.Fetch(4999).AsArray();
  EXPECT_EQ(last.FetchDouble(0), 4999.5);
  EXPECT_EQ(last.FetchInteger(1), -4999);
  EXPECT_EQ(last.FetchDouble(2), 1e4);
  EXPECT_EQ(mesh.Fetch(17).AsText(), "[17.5,-17,100000000]");
}

TEST(ArrayItemKind, IsKnownOnlyWhenEveryItemShares) {
  const std::pair<std::string_view, ValueKind> cases[] = {
      {"[1,2,3]", ValueKind::kInteger},
      {"[1.5,-2000.25]", ValueKind::kDouble},
      {"[1,2.5]", ValueKind::kAbstract},
      {"[[1],[]]", ValueKind::kArray},
      {"[[1],{}]", ValueKind::kAbstract},
      {"[\"a\",\"b\"]", ValueKind::kAbstract},
      {"[1,,2]", ValueKind::kAbstract},
      {"[]", ValueKind::kAbstract},
      {"[1,12345678901234567890]", ValueKind::kAbstract}};
  for (const auto& [text, kind] : cases) {
    const auto document = TJSONDocument::Parse(text);
    EXPECT_EQ(document->Root().AsArray()->ItemKind(), kind) << text;
    EXPECT_EQ(document->Root().AsText(), text == "[1,,2]" ? "[1,null,2]" : text) << text;
  }
  EXPECT_EQ(TJSONArray().ItemKind(), ValueKind::kAbstract);
}

// Inside an array, a short array of numbers is placed from the parser's
// stack and a long one from its item list: both know their items' kind.
TEST(ArrayItemKind, NestedArraysOfNumbersKnowItAtAnyLength) {
  const std::pair<std::string_view, ValueKind> cases[] = {
      {"[1,2,3]", ValueKind::kInteger},
      {"[1.5,-2.25]", ValueKind::kDouble},
      {"[1,2.5]", ValueKind::kAbstract},
      {"[1,3000000000]", ValueKind::kAbstract},
      {"[1,2,3,4,5,6,7,8]", ValueKind::kInteger},
      {"[1,2,3,4,5,6,7,8,9]", ValueKind::kInteger},
      {"[0.5,1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5]", ValueKind::kDouble},
      {"[1,2,3,4,5,6,7,8,9.5]", ValueKind::kAbstract},
      {"[1,2,3,4,5,6,7,8,3000000000]", ValueKind::kAbstract}};
  for (const auto& [text, kind] : cases) {
    std::string outer = "[";
    outer.append(text).append("]");
    const auto document = TJSONDocument::Parse(outer);
    const TJSONArray& inner = *document->Root().AsArray()->Fetch(0).AsArray();
    EXPECT_EQ(inner.ItemKind(), kind) << text;
    EXPECT_EQ(inner.AsText(), text);
  }
}

TEST(CompactDouble, IsItsTablePointerAndEightBytes) { EXPECT_EQ(sizeof(Double), 16u); }

// Negative quiet NaNs with payload bits set look like boxes; they must stay
// plain NaNs.
TEST(CompactDouble, NaNsThatLookBoxedStayRealNaNs) {
  for (const uint64_t bits : {uint64_t{0xFFF8'0000'0000'0001}, uint64_t{0xFFFF'FFFF'FFFF'FFFF},
                              uint64_t{0xFFF8'7FFF'FFFF'FFF3}, uint64_t{0xFFFC'0000'0000'0006}}) {
    const Double number(std::bit_cast<double>(bits));
    EXPECT_EQ(number.NumberForm(), Double::Form::kReal) << std::hex << bits;
    EXPECT_TRUE(std::isnan(number.Value())) << std::hex << bits;
    EXPECT_EQ(number.SignedValue(), 0);
    EXPECT_EQ(number.Digits(), "");
    EXPECT_EQ(number.Clone()->As<Double>()->NumberForm(), Double::Form::kReal);
  }
}

TEST(CompactDouble, OtherNaNsAndInfinitiesKeepTheirBits) {
  for (const uint64_t bits : {uint64_t{0xFFF8'0000'0000'0000}, uint64_t{0x7FF8'0000'0000'0001},
                              uint64_t{0x7FF0'0000'0000'0000}, uint64_t{0xFFF0'0000'0000'0000},
                              uint64_t{0xFFF0'0000'0000'0003}, uint64_t{0x8000'0000'0000'0000}}) {
    const Double number(std::bit_cast<double>(bits));
    EXPECT_EQ(std::bit_cast<uint64_t>(number.Value()), bits) << std::hex << bits;
    EXPECT_EQ(number.NumberForm(), Double::Form::kReal) << std::hex << bits;
  }
}

struct ExactCase {
  std::string_view text;
  Double::Form form;
  double nearest;
};

class ExactDoubleForms : public testing::TestWithParam<ExactCase> {};

// Built on the heap (the tokenizer), in a document's arena and by value: the
// same form, value and text everywhere, and each copy frees its own block.
TEST_P(ExactDoubleForms, KeepTheirFormWhereverTheyLive) {
  const ExactCase& c = GetParam();
  JSONTokener tokener{std::string(c.text)};
  const ValuePtr read = tokener.ReadValue();
  const auto document = TJSONDocument::Parse(std::string("[").append(c.text).append("]"));
  const Double by_value{c.text};
  const ValuePtr clone = by_value.Clone();
  const TZAbstractObject* const places[] = {read.get(), document->Root().AsArray()->Find(0),
                                            clone.get(), &by_value};
  for (const TZAbstractObject* value : places) {
    const Double* number = value->As<Double>();
    ASSERT_NE(number, nullptr) << c.text;
    EXPECT_EQ(number->NumberForm(), c.form) << c.text;
    EXPECT_EQ(number->Value(), c.nearest) << c.text;
    EXPECT_EQ(number->AsText(), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExactDoubleForms,
    testing::Values(
        ExactCase{"-9223372036854775808", Double::Form::kSigned, -9223372036854775808.0},
        ExactCase{"505874924095815681", Double::Form::kSigned, 505874924095815681.0},
        ExactCase{"18446744073709551615", Double::Form::kUnsigned, 18446744073709551615.0},
        ExactCase{"-123456789012345678901234567890", Double::Form::kDigits,
                  -123456789012345678901234567890.0},
        ExactCase{"1.7976931348623157E308", Double::Form::kReal,
                  std::numeric_limits<double>::max()}));

// Digits are read eight at a time where eight bytes remain, one at a time in
// the text's last bytes: every run length must give its own value, whatever
// follows it and wherever the text ends.
TEST(DigitRuns, EveryLengthReadsItsValueAnywhereInTheText) {
  const std::string_view all = "987654321098765432";
  for (std::size_t length = 1; length <= all.size(); ++length) {
    const std::string integer(all.substr(0, length));
    const std::string real = integer + "." + std::string(all.substr(0, 19 - length));
    for (const std::string& text : {integer, "[" + integer + "]", "[" + integer + ",1]",
                                    "-" + integer, real, "[" + real + "]"}) {
      const auto document = TJSONDocument::Parse(text);
      const TZAbstractObject& root = document->Root();
      const TZAbstractObject& number = root.AsArray() ? root.AsArray()->Fetch(0) : root;
      double expected = 0;
      const std::string token =
          text.substr(text[0] == '[' ? 1 : 0,
                      text[0] == '[' ? text.find_first_of(",]") - 1 : std::string::npos);
      ASSERT_EQ(TryFloatFromText(token, '.', expected), FloatStatus::kOk) << text;
      EXPECT_EQ(std::bit_cast<uint64_t>(number.As<Number>()->AsDouble()),
                std::bit_cast<uint64_t>(expected))
          << text;
      if (token.find('.') == std::string::npos) {
        EXPECT_EQ(number.AsText(), token) << text;
      }
    }
  }
}

// Items of 16 to 19 digits are read in the array's own digit loop: each must
// be the double the float rule gives, bit for bit, halfway cases included.
TEST(LongDecimalItems, AreTheNearestDoubles) {
  std::vector<std::string> tokens = {"9007199254740993.0",
                                     "-9007199254740993.0",
                                     "9007199254740995.0",
                                     "0.1000000000000000055511151231257827",
                                     "1.0000000000000001110223024625156540",
                                     "0.000000000000000000",
                                     "-0.000000000000000000",
                                     "4503599627370496.5",
                                     "4503599627370497.5",
                                     "0.00000000000000001",
                                     "123456789.0123456789"};
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 20000; ++i) {
    const int length = 16 + static_cast<int>(random() % 4);
    std::string token = random() % 2 == 0 ? "-" : "";
    const int point = 1 + static_cast<int>(random() % static_cast<uint64_t>(length - 1));
    for (int d = 0; d < length; ++d) {
      if (d == point) token.push_back('.');
      token.push_back(static_cast<char>('0' + random() % 10));
    }
    tokens.push_back(token);
  }
  std::string text = "[";
  for (const std::string& token : tokens) text.append(token).append(",");
  text.back() = ']';
  const auto document = TJSONDocument::Parse(text);
  const TJSONArray& items = *document->Root().AsArray();
  ASSERT_EQ(items.Count(), static_cast<int32_t>(tokens.size()));
  for (int32_t i = 0; i < items.Count(); ++i) {
    const std::string& token = tokens[static_cast<std::size_t>(i)];
    double expected = 0;
    ASSERT_EQ(TryFloatFromText(token, '.', expected), FloatStatus::kOk) << token;
    const Double* number = items.Fetch(i).As<Double>();
    ASSERT_NE(number, nullptr) << token;
    EXPECT_EQ(std::bit_cast<uint64_t>(number->Value()), std::bit_cast<uint64_t>(expected)) << token;
  }
}

}  // namespace
}  // namespace ujson
