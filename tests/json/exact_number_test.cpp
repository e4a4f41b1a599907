// Numbers that writing never changes: 64-bit integers exact, longer integers
// as written, and doubles in the fewest digits that read back.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <ujson/exceptions.h>
#include <ujson/format_settings.h>
#include <ujson/json_array.h>
#include <ujson/json_document.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include <ujson/tokener.h>
#include <ujson/values.h>

namespace ujson {
namespace {

const TZAbstractObject& OnlyItem(const TJSONDocument& document) {
  return document.Root().AsArray()->Fetch(0);
}

// What a number reads as, to compare two readings.
struct Reading {
  ValueKind kind;
  Double::Form form;
  uint64_t bits;
  uint64_t exact;
  std::string digits;
  bool operator==(const Reading&) const = default;
};

Reading ReadingOf(const TZAbstractObject& value) {
  if (value.Kind() == ValueKind::kInteger) {
    const auto number = value.As<Integer>()->Value();
    return {
        ValueKind::kInteger, Double::Form::kReal, static_cast<uint64_t>(int64_t{number}), 0, {}};
  }
  const auto& number = *value.As<Double>();
  return {ValueKind::kDouble, number.NumberForm(), std::bit_cast<uint64_t>(number.Value()),
          number.NumberForm() == Double::Form::kSigned ? static_cast<uint64_t>(number.SignedValue())
                                                       : number.UnsignedValue(),
          std::string(number.Digits())};
}

TEST(ExactNumbers, WrittenTextReadsBackToTheSameValue) {
  struct Case {
    const char* text;
    const char* written;
    Double::Form form;
  };
  using F = Double::Form;
  const Case cases[] = {
      // 64-bit limits and their neighbours
      {"2147483648", "2147483648", F::kSigned},
      {"-2147483649", "-2147483649", F::kSigned},
      {"1000000000000000", "1000000000000000", F::kSigned},
      {"505874924095815681", "505874924095815681", F::kSigned},
      {"9223372036854775807", "9223372036854775807", F::kSigned},
      {"-9223372036854775808", "-9223372036854775808", F::kSigned},
      {"9223372036854775808", "9223372036854775808", F::kUnsigned},
      {"12345678901234567890", "12345678901234567890", F::kUnsigned},
      {"18446744073709551615", "18446744073709551615", F::kUnsigned},
      {"+12345678901", "12345678901", F::kSigned},
      {"-0000012345678901", "-12345678901", F::kSigned},
      // beyond 64 bits
      {"18446744073709551616", "18446744073709551616", F::kDigits},
      {"-9223372036854775809", "-9223372036854775809", F::kDigits},
      {"-000123456789012345678901234567890", "-123456789012345678901234567890", F::kDigits},
      // 16- and 17-digit doubles
      {"-65.61361699999998", "-65.61361699999998", F::kReal},
      {"0.30000000000000004", "0.30000000000000004", F::kReal},
      {"13.45643871447915", "13.45643871447915", F::kReal},
      {"0.1234567890123456789", "0.12345678901234568", F::kReal},
      {"9007199254740993.0", "9.007199254740992E15", F::kReal},
      {"123456789012345.67", "123456789012345.67", F::kReal},
      {"1.2345678901234566e-7", "1.2345678901234566E-7", F::kReal},
      // the largest and smallest doubles
      {"1.7976931348623157e308", "1.7976931348623157E308", F::kReal},
      {"-1.7976931348623157e308", "-1.7976931348623157E308", F::kReal},
      {"2.2250738585072014e-308", "2.2250738585072014E-308", F::kReal},
      {"4.9406564584124654e-324", "4.94065645841247E-324", F::kReal},
      // numbers whose 15-digit text reads back keep it
      {"0.1", "0.1", F::kReal},
      {"2.50", "2.5", F::kReal},
      {"1e15", "1E15", F::kReal},
      {"0.00012", "0.00012", F::kReal},
      {"0.00001", "1E-5", F::kReal},
      {"1.23456e-8", "1.23456E-8", F::kReal},
      {"0.1e-10", "1E-11", F::kReal},
      {"1e17", "1E17", F::kReal},
      {"-2.5e-7", "-2.5E-7", F::kReal},
      {"0.666666666666667", "0.666666666666667", F::kReal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto document = TJSONDocument::Parse(std::string("[") + c.text + "]");
    const TZAbstractObject& first = OnlyItem(*document);
    ASSERT_EQ(first.Kind(), ValueKind::kDouble);
    EXPECT_EQ(first.As<Double>()->NumberForm(), c.form);
    const std::string compact = document->AsText();
    EXPECT_EQ(compact, std::string("[") + c.written + "]");
    EXPECT_EQ(first.AsText(), c.written);
    for (const std::string& text : {compact, document->AsIndentedText(2)}) {
      const auto again = TJSONDocument::Parse(text);
      EXPECT_EQ(ReadingOf(OnlyItem(*again)), ReadingOf(first)) << text;
    }
  }
}

TEST(ExactNumbers, WholeNumbersAndNegativeZeroStillReadAsIntegers) {
  const auto document = TJSONDocument::Parse("[-0.0, 1.0, 1e2, 2147483647, -2147483648]");
  EXPECT_EQ(document->AsText(), "[0,1,100,2147483647,-2147483648]");
  EXPECT_EQ(TJSONDocument::Parse(document->AsText())->AsText(), document->AsText());
  const auto& items = *document->Root().AsArray();
  EXPECT_EQ(items.Fetch(3).Kind(), ValueKind::kInteger);
  EXPECT_EQ(items.Fetch(4).Kind(), ValueKind::kInteger);
}

TEST(ExactNumbers, TheIssuesDocumentKeepsItsThreeValues) {
  const TJSONObject document(
      R"({"id":12345678901234567890,"c":-65.61361699999998,"m":1.7976931348623157e308})");
  const std::string compact = document.AsText();
  EXPECT_EQ(compact,
            R"({"id":12345678901234567890,"c":-65.61361699999998,"m":1.7976931348623157E308})");
  const TJSONObject again(compact);
  for (const char* key : {"id", "c", "m"}) {
    EXPECT_EQ(ReadingOf(again.Fetch(key)), ReadingOf(document.Fetch(key))) << key;
  }
  EXPECT_EQ(again.FetchDouble("m"), std::numeric_limits<double>::max());
}

TEST(ExactNumbers, AccessorsGiveTheNearestDoubleAndTheFetchIntegerRule) {
  const TJSONObject object(
      R"({"max":9223372036854775807,"big":3000000000,"u":18446744073709551615,)"
      R"("long":123456789012345678901234567890,"s":"12345678901234567890"})");
  EXPECT_EQ(object.FetchDouble("max"), 9223372036854775808.0);
  EXPECT_THROW(object.FetchInteger("max"), EInvalidOp);  // the double is 2^63
  EXPECT_EQ(object.FetchInteger("big"), -1294967296);
  EXPECT_EQ(object.FetchDouble("u"), 18446744073709551616.0);
  EXPECT_EQ(object.FetchDouble("long"), 1.2345678901234568e29);
  EXPECT_EQ(object.FetchString("u"), "18446744073709551615");
  EXPECT_EQ(object.FetchString("long"), "123456789012345678901234567890");
  EXPECT_EQ(object.FetchDouble("s"), 12345678901234567890.0);

  const auto document = TJSONDocument::Parse("[12345678901, -12345678901.7]");
  const auto& items = *document->Root().AsArray();
  EXPECT_EQ(items.FetchInteger(0), -539222987);  // low 32 bits
  EXPECT_EQ(items.FetchInteger(1), 539222987);
}

TEST(ExactNumbers, KeysClonesAndTheTokenizerKeepTheDigits) {
  const TJSONObject object(R"({12345678901234567890: a, 1.7976931348623157e308: b})");
  EXPECT_EQ(object.KeyAt(0), "12345678901234567890");
  EXPECT_EQ(object.KeyAt(1), "1.7976931348623157E308");

  const TJSONObject numbers(R"({"a":-9223372036854775809,"b":18446744073709551615,"c":0.1})");
  EXPECT_EQ(numbers.Clone()->AsText(), numbers.AsText());
  const ValuePtr copy = numbers.Fetch("a").Clone();
  EXPECT_EQ(copy->AsText(), "-9223372036854775809");
  EXPECT_EQ(copy->As<Double>()->Value(), -9223372036854775809.0);

  for (const char* text :
       {"-9223372036854775808", "18446744073709551615", "100000000000000000000"}) {
    JSONTokener tokener(text);
    EXPECT_EQ(tokener.ReadValue()->AsText(), text);
    EXPECT_EQ(Double(std::string_view(text)).AsText(), text);
  }
}

TEST(ExactNumbers, DoubleFromTextKeepsZerosSignAndRefusesWhatTheRuleRefuses) {
  EXPECT_TRUE(std::signbit(Double("-0").Value()));
  EXPECT_EQ(Double(" 12345678901234567890 ").AsText(), "12345678901234567890");
  EXPECT_EQ(Double("12345678901234567890.0").AsText(), "1.2345678901234567E19");
  EXPECT_THROW(Double("1 2345678901"), EConvertError);
  // An integer beyond the double's range is read as a number that keeps its
  // digits; the text rule of Double itself still overflows.
  const std::string huge(400, '9');
  const auto document = TJSONDocument::Parse(huge);
  ASSERT_EQ(document->Root().Kind(), ValueKind::kDouble);
  EXPECT_EQ(document->AsText(), huge);
  EXPECT_EQ(document->Root().As<Double>()->Value(), std::numeric_limits<double>::infinity());
  EXPECT_THROW(Double(std::string_view(huge)), EOverflow);
}

// A number beyond the double range is a number still: its text is kept and
// written back as it stands; its double is the nearest there is.
TEST(ExactNumbers, NumbersBeyondTheDoubleRangeKeepTheirText) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* source;
    const char* written;
    double nearest;
  };
  const Case cases[] = {
      {"[1e400]", "[1e400]", kInfinity},
      {"[-1.5E+400]", "[-1.5E+400]", -kInfinity},
      {"[+1e400]", "[1e400]", kInfinity},
      {"[1.8e308]", "[1.8e308]", kInfinity},
      {"[123e-10000000]", "[123e-10000000]", 0},
      {"[-0.5e-99999]", "[-0.5e-99999]", -0.0},
      {"[0e99999]", "[0e99999]", 0},
      // Unchanged: in range, or below it where the float rule reads zero.
      {"[1e308]", "[1E308]", 1e308},
      {"[1e-400]", "[0]", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const auto document = TJSONDocument::Parse(c.source);
    const TJSONArray& array = *document->Root().AsArray();
    ASSERT_EQ(array.Fetch(0).Kind(), ValueKind::kDouble);
    EXPECT_EQ(document->AsText(), c.written);
    // A short array stays on one line in indented text as well.
    EXPECT_EQ(document->AsIndentedText(2), c.written);
    const double nearest = array.Fetch(0).As<Double>()->AsDouble();
    EXPECT_EQ(nearest, c.nearest);
    EXPECT_EQ(std::signbit(nearest), std::signbit(c.nearest));
    EXPECT_EQ(array.FetchDouble(0), c.nearest);
    EXPECT_EQ(array.Fetch(0).Clone()->AsText(), array.Fetch(0).AsText());
  }
  // In an object, as a key, and through the caller's tokenizer alike.
  const TJSONObject object("{1e400: 2e400}");
  EXPECT_EQ(object.AsText(), R"({"1e400":2e400})");
  EXPECT_EQ(object.FetchDouble("1e400"), kInfinity);
  EXPECT_EQ(object.Clone()->AsText(), object.AsText());
  JSONTokener tokener("-1e400");
  EXPECT_EQ(tokener.ReadValue()->AsText(), "-1e400");
  // With another separator a kept fraction shows it too.
  EXPECT_EQ(object.Fetch("1e400").As<Double>()->Text(','), "2e400");
  EXPECT_EQ(TJSONDocument::Parse("1.5e400")->Root().As<Double>()->Text(','), "1,5e400");
}

// The layout promises a plain Double of 16 bytes: the vtable pointer and the
// double's 8 bytes, which box an exact value's block.
TEST(ExactNumbers, AnExactValueCostsNoRoom) { EXPECT_EQ(sizeof(Double), 16u); }

TEST(ExactNumbers, ExactFloatTextUsesTheGivenSeparator) {
  TFormatSettings comma = JsonFormatSettings();
  comma.DecimalSeparator = ',';
  EXPECT_EQ(ExactFloatText(-65.61361699999998, comma), "-65,61361699999998");
  EXPECT_EQ(ExactFloatText(2.5e-7, comma), "2,5E-7");
  EXPECT_EQ(Double(0.30000000000000004).Text(','), "0,30000000000000004");
  EXPECT_EQ(Double(Double::ExactSigned{}, -5).Text(','), "-5");
}

}  // namespace
}  // namespace ujson
