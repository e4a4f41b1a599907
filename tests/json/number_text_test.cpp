// Reading and writing integers and doubles as text.
#include <ujson/number_text.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <ujson/exceptions.h>
#include <ujson/format_settings.h>
#include <ujson/values.h>

#include "test_support.h"

namespace ujson {
namespace {

using namespace std::string_literals;

TFormatSettings CommaSettings() {
  TFormatSettings settings = JsonFormatSettings();
  settings.DecimalSeparator = ',';
  return settings;
}

// ---------------------------------------------------------------------------
// Integer rule

TEST(IntegerFromText, AcceptsDecimalAndHexadecimalForms) {
  struct Row {
    const char* name;
    std::string text;
    int32_t expected;
  };
  const std::vector<Row> rows = {
      {"plain", "12", 12},
      {"leading blanks", "  12", 12},
      {"plus sign", "+12", 12},
      {"minus zero", "-0", 0},
      {"leading zeros", "007", 7},
      {"0x prefix", "0x1A", 26},
      {"0X prefix, mixed case digits", "0X1a", 26},
      {"x prefix", "x1A", 26},
      {"dollar prefix", "$1a", 26},
      {"negated hex", "-$10", -16},
      {"hex all ones", "$FFFFFFFF", -1},
      {"hex sign bit", "$80000000", INT32_MIN},
      {"negated hex sign bit", "-$80000000", INT32_MIN},
      {"negated hex all ones", "-$FFFFFFFF", 1},
      {"hex leading zeros do not count", "$000000001F", 31},
      {"largest", "2147483647", INT32_MAX},
      {"smallest", "-2147483648", INT32_MIN},
      {"many leading zeros", "-000000000000002147483648", INT32_MIN},
      {"stops at NUL", "12\0junk"s, 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IntegerFromText(row.text), row.expected);
    EXPECT_EQ(TryIntegerFromText(row.text), row.expected);
  }
}

TEST(IntegerFromText, RejectsOtherTextsNamingTheWholeText) {
  const std::vector<std::string> texts = {
      "12 ",         "2147483648",
      "-2147483649", "99999999999999999999",
      "$100000000",  "0x0100000000",
      "1.5",         "1e5",
      "--1",         "- 1",
      "+-1",         "0x",
      "$",           "x",
      "-",           "",
      "   ",         "\t12",
      "12a",         "$1G",
      "0x-1",        "$ 1",
      "\0"s + "12",  "1x\0"s,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TryIntegerFromText(text), std::nullopt);
    EXPECT_EQ(MessageOf([&] { IntegerFromText(text); }),
              "'" + text + "' is not a valid integer value");
    EXPECT_THROW(IntegerFromText(text), EConvertError);
  }
}

TEST(IntegerText, WritesDecimalDigits) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(42), "42");
  EXPECT_EQ(IntegerText(-7), "-7");
  EXPECT_EQ(IntegerText(INT32_MAX), "2147483647");
  EXPECT_EQ(IntegerText(INT32_MIN), "-2147483648");
  std::string out = "x=";
  AppendIntegerText(out, -12);
  EXPECT_EQ(out, "x=-12");
}

// ---------------------------------------------------------------------------
// Hexadecimal text

TEST(HexDigitValue, AcceptsUpperCaseHexDigitsOnly) {
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('A'), 10);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('0'), 0);
  for (const char c : {'f', 'G', '$', ' ', '-'}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(MessageOf([&] { HexDigitValue(c); }), "'"s + c + "' is not a valid integer value");
  }
  EXPECT_THROW(HexDigitValue('f'), EConvertError);
}

TEST(HexTextToInt, ReadsTheLastEightDigitsWithWrapping) {
  struct Row {
    const char* text;
    int32_t expected;
  };
  const std::vector<Row> rows = {
      {"1a", 26},
      {"$1A", 26},
      {"0x1A", 26},
      {"$0X1F", 31},
      {"1X5", 5},
      {"FF", 255},
      {"FFFFFFFF", -1},
      {"100000000", 0},
      {"1FFFFFFFF", -1},
      {"$", 0},
      {"", 0},
      {"0x", 0},
      {"7fffffff", INT32_MAX},
      {"123456789ABCDEF0", static_cast<int32_t>(0x9ABCDEF0u)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(HexTextToInt(row.text), row.expected);
    EXPECT_EQ(TryHexTextToInt(row.text), row.expected);
  }
}

TEST(HexTextToInt, ReportsTheRightmostInvalidCharacterUpperCased) {
  struct Row {
    std::string text;
    char reported;
  };
  const std::vector<Row> rows = {
      {"G1", 'G'},
      {"1G2H", 'H'},
      {"1g2h", 'H'},
      {"$$1", '$'},
      {"1 ", ' '},
      {"-1", '-'},
      {"X1", 'X'},
      {"Z00000000000", 'Z'},  // beyond the eighth digit, yet still
                              // checked
      {"1\0"s, '\0'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TryHexTextToInt(row.text), std::nullopt);
    EXPECT_EQ(MessageOf([&] { HexTextToInt(row.text); }),
              "'"s + row.reported + "' is not a valid integer value");
  }
}

// ---------------------------------------------------------------------------
// Truncation and rounding to 32 bits

// Double::AsInteger truncates by this rule: the rows hold for both.
TEST(TruncateToInt32, KeepsTheLowBitsOfTheTruncatedValue) {
  struct Row {
    double value;
    int32_t expected;
  };
  const std::vector<Row> rows = {
      {2.9, 2},
      {-2.9, -2},
      {-0.5, 0},
      {3000000000.0, -1294967296},
      {4294967296.5, 0},
      {-2147483649.0, 2147483647},
      {-9223372036854775808.0, 0},
      {std::nextafter(9223372036854775808.0, 0.0), -1024},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(TruncateToInt32(row.value), row.expected);
    EXPECT_EQ(Double(row.value).AsInteger(), row.expected);
  }
}

TEST(TruncateToInt32, RaisesInvalidOpOutsideSixtyFourBits) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const double value : {9223372036854775808.0, -9223372036854777856.0, 1e300, inf,
                             std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(TryTruncateToInt32(value), std::nullopt);
    EXPECT_EQ(MessageOf([&] { TruncateToInt32(value); }), "Invalid floating point operation");
    EXPECT_THROW(TruncateToInt32(value), EInvalidOp);
    EXPECT_EQ(MessageOf<EInvalidOp>([&] { (void)Double(value).AsInteger(); }),
              "Invalid floating point operation");
  }
}

TEST(RoundToInt32, RoundsHalfToEvenThenKeepsTheLowBits) {
  struct Row {
    double value;
    int32_t expected;
  };
  const std::vector<Row> rows = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999999, 2},
      {2.5000001, 3},
      {-2.6, -3},
      {0.49999999999999994, 0},
      {2147483647.5, INT32_MIN},
      {4294967296.5, 0},
      {-9223372036854775808.0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(RoundToInt32(row.value), row.expected);
  }
  EXPECT_THROW(RoundToInt32(9223372036854775808.0), EInvalidOp);
  EXPECT_THROW(RoundToInt32(-1e19), EInvalidOp);
  EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
}

// ---------------------------------------------------------------------------
// Float rule: reading

uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }

TEST(FloatFromText, ReadsTheLenientForms) {
  struct Row {
    const char* name;
    std::string text;
    char separator;
    double expected;
  };
  const std::vector<Row> rows = {
      {"plain", "1.5", '.', 1.5},
      {"blanks on both sides", "  1.5  ", '.', 1.5},
      {"plus sign", "+1.5", '.', 1.5},
      {"no integer digits", ".5", '.', 0.5},
      {"no fraction digits", "5.", '.', 5},
      {"separator alone", ".", '.', 0.0},
      {"minus separator alone", "-.", '.', -0.0},
      {"minus zero", "-0", '.', -0.0},
      {"minus zero with fraction", "-0.000", '.', -0.0},
      {"exponent without digits", "1e", '.', 1},
      {"signed exponent without digits", "1E+", '.', 1},
      {"negative exponent without digits", "1e-", '.', 1},
      {"negative exponent", "1E-2", '.', 0.01},
      {"exponent with leading zero", "1e0300", '.', 1e300},
      {"largest power of ten", "1e308", '.', 1e308},
      {"largest double", "1.7976931348623157e308", '.', std::numeric_limits<double>::max()},
      {"subnormal", "4.9e-324", '.', std::numeric_limits<double>::denorm_min()},
      {"just above half the smallest subnormal", "2.4703282292062328e-324", '.',
       std::numeric_limits<double>::denorm_min()},
      {"just below half the smallest subnormal", "2.4703282292062327e-324", '.', 0.0},
      {"negative underflow", "-1e-400", '.', -0.0},
      {"far below the double range", "1e-4999", '.', 0.0},
      {"zero with a huge exponent", "0e4999", '.', 0.0},
      {"digits and exponent cancel", "0.00001e5", '.', 1},
      {"comma separator", "1,5", ',', 1.5},
      {"comma separator, exponent", "-2,5E-7", ',', -2.5e-7},
      {"stops at NUL", "2.5\0garbage"s, '.', 2.5},
      {"tie rounds to even", "9007199254740993", '.', 9007199254740992.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TFormatSettings settings = JsonFormatSettings();
    settings.DecimalSeparator = row.separator;
    EXPECT_EQ(Bits(FloatFromText(row.text, settings)), Bits(row.expected));
  }
}

TEST(FloatFromText, RejectsOtherTextsNamingTheWholeText) {
  struct Row {
    std::string text;
    char separator;
  };
  const std::vector<Row> rows = {
      {"", '.'},          {" ", '.'},       {"+", '.'},       {"-", '.'},
      {"e5", '.'},        {"1,5", '.'},     {"1.5", ','},     {"0x10", '.'},
      {"$10", '.'},       {"INF", '.'},     {"NAN", '.'},     {"1.5.2", '.'},
      {"1e5.5", '.'},     {"1 000", '.'},   {"1,000.5", '.'}, {"1e5000", '.'},
      {"1e4999", '.'},    {"1e-5000", '.'}, {"1e++1", '.'},   {"\t1", '.'},
      {"1ee1", '.'},      {"1e 1", '.'},    {"--1", '.'},     {"\0"s + "1", '.'},
      {"1.19e4932", '.'},  // beyond the 80-bit extended range
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    TFormatSettings settings = JsonFormatSettings();
    settings.DecimalSeparator = row.separator;
    double value = 0;
    EXPECT_EQ(TryFloatFromText(row.text, row.separator, value), FloatStatus::kInvalid);
    EXPECT_EQ(MessageOf([&] { FloatFromText(row.text, settings); }),
              "'" + row.text + "' is not a valid floating point value");
    EXPECT_THROW(FloatFromText(row.text, settings), EConvertError);
  }
}

TEST(FloatFromText, RaisesOverflowBeyondTheDoubleRange) {
  for (const char* text :
       {"1e500", "1e0500", "1.8e308", "-1.8e308", "1.7976931348623159e308", "1.18e4932"}) {
    SCOPED_TRACE(text);
    double value = 0;
    EXPECT_EQ(TryFloatFromText(text, '.', value), FloatStatus::kOverflow);
    EXPECT_EQ(MessageOf([&] { FloatFromText(text, JsonFormatSettings()); }),
              "Floating point overflow");
    EXPECT_THROW(FloatFromText(text, JsonFormatSettings()), EOverflow);
  }
}

TEST(FloatFromText, HandlesVeryLongDigitStrings) {
  const std::string million_zeros(1'000'000, '0');
  const auto read = [](const std::string& text) {
    double value = -1;
    const FloatStatus status = TryFloatFromText(text, '.', value);
    return status == FloatStatus::kOk ? value : std::nan("");
  };
  // A nonzero digit far behind the tie still breaks it upwards.
  EXPECT_EQ(read("9007199254740993." + std::string(2000, '0') + "1"), 9007199254740994.0);
  EXPECT_EQ(read("9007199254740993." + std::string(2000, '0')), 9007199254740992.0);
  EXPECT_EQ(read("0." + million_zeros + "1"), 0.0);
  EXPECT_EQ(read(million_zeros + "25e-1"), 2.5);
  EXPECT_EQ(read("-0." + million_zeros + "1e4999"), -0.0);
  EXPECT_TRUE(std::signbit(read("-0." + million_zeros + "1e4999")));
}

TEST(FloatFromText, RejectsDigitsThatExceedTheExtendedRangeAsAnInteger) {
  // The digits alone, read as one integer, must fit the 80-bit extended range,
  // even when the exponent or the separator scales the value down.
  struct Row {
    const char* name;
    std::string text;
    FloatStatus expected;
  };
  const std::string million_zeros(1'000'000, '0');
  const std::vector<Row> rows = {
      {"4933 digits below the limit", "1." + std::string(4932, '0'), FloatStatus::kOk},
      {"4933 digits above the limit", "2." + std::string(4932, '0'), FloatStatus::kInvalid},
      {"4934 digits", "1." + std::string(4933, '0'), FloatStatus::kInvalid},
      {"a million digits scaled down", "1" + million_zeros + "e-999", FloatStatus::kInvalid},
      {"a million digits after the point", "1." + million_zeros + "1", FloatStatus::kInvalid},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double value = 0;
    EXPECT_EQ(TryFloatFromText(row.text, '.', value), row.expected);
    if (row.expected == FloatStatus::kOk) {
      EXPECT_EQ(value, 1.0);
    }
  }
}

// ---------------------------------------------------------------------------
// Float rule: writing

TEST(FloatText, FollowsTheFifteenDigitGeneralFormat) {
  struct Row {
    const char* name;
    double value;
    const char* expected;
  };
  const std::vector<Row> rows = {
      {"zero", 0.0, "0"},
      {"negative zero", -0.0, "0"},
      {"tenth", 0.1, "0.1"},
      {"one and a half", 1.5, "1.5"},
      {"negative", -1.5, "-1.5"},
      {"integer", 100, "100"},
      {"ten to the 14", 1e14, "100000000000000"},
      {"fifteen nines", 999999999999999.0, "999999999999999"},
      {"ten to the 15", 1e15, "1E15"},
      {"rounds up to ten to the 15", 999999999999999.9, "1E15"},
      {"just below ten to the 15", std::nextafter(1e15, 0.0), "1E15"},
      {"eighteen digits", 123456789012345678.0, "1.23456789012346E17"},
      {"smallest fixed", 0.0001, "0.0001"},
      {"small fixed", 0.00012, "0.00012"},
      {"just below the smallest fixed", std::nextafter(0.0001, 0.0), "0.0001"},
      {"largest exponent form below", 0.00001, "1E-5"},
      {"small exponent form", 1.23456e-8, "1.23456E-8"},
      {"two thirds", 2.0 / 3.0, "0.666666666666667"},
      {"point one plus point two", 0.1 + 0.2, "0.3"},
      {"carry to a new digit", 9.999999999999999, "10"},
      {"sixteenth digit five after exact rounding", 13.45643871447915, "13.4564387144792"},
      {"largest double", std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {"negative exponent form", -2.5e-7, "-2.5E-7"},
      {"large integer", 123456789012.0, "123456789012"},
      {"twenty digits", 12345678901234567890.0, "1.23456789012346E19"},
      {"eleven digit fraction", 0.1e-10, "1E-11"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FloatText(row.value, JsonFormatSettings()), row.expected);
  }
}

TEST(FloatText, UsesTheGivenSeparator) {
  EXPECT_EQ(FloatText(1.5, CommaSettings()), "1,5");
  EXPECT_EQ(FloatText(-2.5e-7, CommaSettings()), "-2,5E-7");
  EXPECT_EQ(FloatText(1234567.125, CommaSettings()), "1234567,125");
  std::string out = "[";
  AppendFloatText(out, 0.25, '.');
  EXPECT_EQ(out, "[0.25");
}

// A Double made from text reads and writes it by the float rules: the rows
// hold for both, except that a Double keeps an integer's exact digits.
TEST(FloatText, ReadBackThroughTheFloatRule) {
  struct Row {
    const char* text;
    const char* expected;
    const char* double_expected = nullptr;  // where the Double keeps more
  };
  const std::vector<Row> rows = {
      {"1.0", "1"},
      {"2.50", "2.5"},
      {"1e2", "100"},
      {"-0.0", "0"},
      {"0.1e-10", "1E-11"},
      {"123456789012", "123456789012"},
      {"12345678901234567890", "1.23456789012346E19", "12345678901234567890"},
      {" -1.5 ", "-1.5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FloatText(FloatFromText(row.text, JsonFormatSettings()), JsonFormatSettings()),
              row.expected);
    EXPECT_EQ(Double(row.text).AsText(),
              row.double_expected != nullptr ? row.double_expected : row.expected);
  }
}

TEST(FormatSettings, JsonSettingsUsePointAndComma) {
  TFormatSettings settings{'x', 'y'};
  MakeFormatSettings(settings);
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.ThousandSeparator, ',');
  EXPECT_EQ(JsonFormatSettings().DecimalSeparator, '.');
  EXPECT_EQ(JsonFormatSettings().ThousandSeparator, ',');
}

}  // namespace
}  // namespace ujson
