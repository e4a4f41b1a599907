// The value classes, the shared constants and the library's exception messages.
#include <ujson/values.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <string>

#include <ujson/code_page.h>
#include <ujson/exceptions.h>

#include "test_support.h"

namespace ujson {
namespace {

// Read during this file's dynamic initialisation: the constants must already
// be complete, whatever order the translation units start in.
const bool kConstantsReadyBeforeDynamicInit =
    JsonTrue != nullptr && JsonFalse != nullptr && JsonNull != nullptr && JsonTrue->Value() &&
    !JsonFalse->Value() && JsonNull->Kind() == ValueKind::kNull;

uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }

// ---- Shared constants -------------------------------------------------------

TEST(SharedConstants, ExistBeforeDynamicInitialisationAndAreReachedByTheClassOperations) {
  EXPECT_TRUE(kConstantsReadyBeforeDynamicInit);
  EXPECT_EQ(Boolean::FalseValue(), JsonFalse);
  EXPECT_EQ(Boolean::TrueValue(), JsonTrue);
  EXPECT_EQ(NullValue(), JsonNull);
  EXPECT_EQ(JsonFalse->AsText(), "false");
  EXPECT_EQ(JsonTrue->AsText(), "true");
  EXPECT_EQ(JsonNull->AsText(), "null");
}

TEST(SharedConstants, AreNeverDeletedByAnOwningHandle) {
  // AddressSanitizer would report a delete of static storage here.
  { ValuePtr handle(JsonTrue); }
  { ValuePtr handle(JsonFalse); }
  { ValuePtr handle(JsonNull); }
  EXPECT_TRUE(JsonTrue->Value());
  EXPECT_TRUE(IsSharedConstant(JsonFalse));
  EXPECT_TRUE(IsSharedConstant(JsonNull));
  EXPECT_FALSE(IsSharedConstant(nullptr));
  const ValuePtr copy = JsonTrue->Clone();
  EXPECT_FALSE(IsSharedConstant(copy.get()));
}

// ---- IsEqual ------------------------------------------------------------------

TEST(IsEqual, IsIdentityExceptForStringsAndNulls) {
  const Integer five(5);
  const Integer other_five(5);
  const String a("a");
  const String other_a("a");
  const String upper_a("A");
  const String empty("");
  const Null null;
  const TZAbstractObject plain;
  const ValuePtr true_copy = JsonTrue->Clone();

  struct Case {
    const TZAbstractObject* self;
    const TZAbstractObject* other;
    bool equal;
    const char* note;
  };
  const Case cases[] = {
      {&five, &five, true, "an integer is itself"},
      {&five, &other_five, false, "two integers holding 5"},
      {&five, nullptr, false, "integer against nothing"},
      {&five, JsonNull, false, "integer against null"},
      {&plain, &plain, true, "plain object is itself"},
      {&plain, nullptr, false, "plain object against nothing"},
      {&a, &other_a, true, "strings with the same bytes"},
      {&a, &upper_a, false, "strings differing in case"},
      {&a, nullptr, false, "string against nothing"},
      {&empty, &empty, true, "empty string is itself"},
      {&empty, JsonNull, false, "empty string against null"},
      {&a, JsonTrue, false, "string against a boolean"},
      {JsonTrue, true_copy.get(), false, "JsonTrue against its clone"},
      {JsonTrue, JsonTrue, true, "JsonTrue is itself"},
      {JsonNull, nullptr, true, "null against nothing"},
      {JsonNull, &null, true, "two nulls"},
      {&null, JsonNull, true, "two nulls, other way"},
      {JsonNull, JsonFalse, false, "null against false"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.self->IsEqual(c.other), c.equal) << c.note;
  }
}

TEST(IsEqual, StringComparesEveryByteIncludingNul) {
  const String with_nul(std::string("a\0b", 3));
  const String same(std::string("a\0b", 3));
  const String differs_after_nul(std::string("a\0c", 3));
  const String prefix("a");
  EXPECT_TRUE(with_nul.IsEqual(&same));
  EXPECT_FALSE(with_nul.IsEqual(&differs_after_nul));
  EXPECT_FALSE(with_nul.IsEqual(&prefix));
  EXPECT_FALSE(prefix.IsEqual(&with_nul));
}

// ---- Clone --------------------------------------------------------------------

TEST(Clone, MakesNewObjectsWithTheSameValue) {
  const ValuePtr true_copy = JsonTrue->Clone();
  ASSERT_EQ(true_copy->Kind(), ValueKind::kBoolean);
  EXPECT_NE(true_copy.get(), JsonTrue);
  EXPECT_TRUE(static_cast<Boolean&>(*true_copy).Value());
  EXPECT_FALSE(static_cast<Boolean&>(*JsonFalse->Clone()).Value());

  const Integer integer(-2147483647 - 1);
  const ValuePtr integer_copy = integer.Clone();
  EXPECT_NE(integer_copy.get(), &integer);
  EXPECT_EQ(static_cast<Integer&>(*integer_copy).Value(), integer.Value());

  for (double value : {-0.0, 4.9406564584124654e-324, 1.7976931348623157e308, 0.1}) {
    const Double number(value);
    const ValuePtr copy = number.Clone();
    ASSERT_EQ(copy->Kind(), ValueKind::kDouble);
    EXPECT_EQ(Bits(static_cast<Double&>(*copy).Value()), Bits(value)) << value;
  }
}

TEST(Clone, OfAPlacedStringOwnsItsText) {
  alignas(String) char storage[64];
  ValuePtr copy;
  {
    const String* placed = String::PlaceAt(storage, "placed text");
    EXPECT_EQ(placed->Value(), "placed text");
    EXPECT_EQ(placed->Value().data(), storage + sizeof(String));
    copy = placed->Clone();
  }
  std::memset(storage, 'X', sizeof(storage));
  ASSERT_EQ(copy->Kind(), ValueKind::kString);
  EXPECT_EQ(static_cast<String&>(*copy).Value(), "placed text");
  EXPECT_EQ(String("").Clone()->AsText(), "");
  EXPECT_EQ(String::PlaceAt(storage, "")->Value(), "");
}

TEST(Clone, WithoutABodyRaisesNotImplemented) {
  const TZAbstractObject plain;
  EXPECT_EQ(MessageOf<NotImplmentedFeature>([&] { (void)plain.Clone(); }),
            "Routine Not Implemented");
  EXPECT_EQ(MessageOf<NotImplmentedFeature>([] { (void)JsonNull->Clone(); }),
            "Routine Not Implemented");
  EXPECT_EQ(MessageOf<NotImplmentedFeature>([] { RaiseNotImplemented(); }),
            "Routine Not Implemented");
}

// ---- String -------------------------------------------------------------------

TEST(String, OwningConstructorKeepsItsOwnCopy) {
  std::string source = "value";
  const String value(source);
  source.assign("XXXXX");
  EXPECT_EQ(value.Value(), "value");
  EXPECT_EQ(value.AsText(), "value");
  EXPECT_EQ(String("").Value(), "");
  EXPECT_EQ(String(std::string("\0x", 2)).AsText(), std::string("\0x", 2));
}

TEST(String, MatchesTextLowerCasesBothSidesInTheActiveCodePage) {
  struct Case {
    CodePage code_page;
    const char* value;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {CodePage::kUtf8, "FaLsE", "false", true},
      {CodePage::kUtf8, "TRUE", "true", true},
      {CodePage::kUtf8, "true", "TRUE", true},
      {CodePage::kUtf8, "false ", "false", false},
      {CodePage::kUtf8, "", "", true},
      {CodePage::kUtf8, "nul", "null", false},
      {CodePage::kUtf8, "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true},
      {CodePage::kUtf8, "\xC3\x89", "e", false},
      {CodePage::kWindows1252, "NuLL", "null", true},
      {CodePage::kWindows1252, "\xC9T\xC9", "\xE9t\xE9", true},
      {CodePage::kWindows1252, "\xC9", "\xC3\xA9", false},
  };
  const CodePage before = ActiveCodePage();
  for (const Case& c : cases) {
    SetActiveCodePage(c.code_page);
    EXPECT_EQ(String(c.value).MatchesText(c.text), c.matches)
        << '"' << c.value << "\" vs \"" << c.text << '"';
  }
  SetActiveCodePage(before);
}

// ---- Numbers --------------------------------------------------------------------

TEST(Integer, ConvertsThroughTheIntegerRule) {
  EXPECT_EQ(Integer("12").Value(), 12);
  EXPECT_EQ(Integer("0x1A").Value(), 26);
  EXPECT_EQ(Integer(-7).AsText(), "-7");
  EXPECT_EQ(Integer(-2147483647 - 1).AsText(), "-2147483648");
  EXPECT_EQ(Integer(-2147483647 - 1).AsDouble(), -2147483648.0);
  EXPECT_EQ(Integer(42).AsInteger(), 42);
  EXPECT_EQ(MessageOf<EConvertError>([] { (void)Integer(" 1.5"); }),
            "' 1.5' is not a valid integer value");
}

TEST(Integer, ParseRadixDispatchesOnTheRadix) {
  struct Case {
    const char* text;
    int radix;
    int32_t expected;
  };
  const Case cases[] = {
      {"17", 10, 17}, {"17", 16, 23},  {"0x17", 10, 23},
      {"-5", 10, -5}, {"ff", 16, 255}, {"FFFFFFFF", 16, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Integer::ParseRadix(c.text, c.radix), c.expected) << c.text << " radix " << c.radix;
  }
  for (int radix : {8, 2, 0, 36}) {
    EXPECT_THROW(Integer::ParseRadix("17", radix), NotImplmentedFeature) << radix;
  }
  EXPECT_EQ(MessageOf<EConvertError>([] { Integer::ParseRadix("1G", 16); }),
            "'G' is not a valid integer value");
  EXPECT_EQ(MessageOf<EConvertError>([] { Integer::ParseRadix("1G", 10); }),
            "'1G' is not a valid integer value");
}

TEST(Integer, ByteHexWritesTheLowByteAsTwoUpperCaseDigits) {
  struct Case {
    int32_t value;
    const char* hex;
  };
  const Case cases[] = {
      {0, "00"},   {10, "0A"},  {31, "1F"}, {255, "FF"},
      {256, "00"}, {287, "1F"}, {-1, "FF"}, {-2147483647 - 1, "00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Integer::ByteHex(c.value), c.hex) << c.value;
}

// The text-to-text rows are shared with the float rules, in number_text_test.cpp.
TEST(Double, FromTextKeepsTheSignOfZero) { EXPECT_TRUE(std::signbit(Double("-0.0").Value())); }

TEST(Double, FromTextRaisesTheFloatRuleErrors) {
  EXPECT_EQ(MessageOf<EConvertError>([] { (void)Double("1,5"); }),
            "'1,5' is not a valid floating point value");
  EXPECT_EQ(MessageOf<EOverflow>([] { (void)Double("1e500"); }), "Floating point overflow");
}

TEST(Double, FromAnotherValueGoesThroughItsText) {
  EXPECT_EQ(Double(String("2.5")).Value(), 2.5);
  EXPECT_EQ(Double(Integer(7)).Value(), 7.0);
  EXPECT_EQ(Double(Double(0.1)).Value(), 0.1);
  EXPECT_EQ(MessageOf<EConvertError>([] { (void)Double(*JsonTrue); }),
            "'true' is not a valid floating point value");
  EXPECT_EQ(MessageOf<EConvertError>([] { (void)Double(*JsonNull); }),
            "'null' is not a valid floating point value");
}

// The truncation rows are shared with the rule itself, in number_text_test.cpp.
TEST(Double, AsDoubleIsTheValue) { EXPECT_EQ(Double(2.5).AsDouble(), 2.5); }

// ---- AsText of a plain object ------------------------------------------------------

TEST(AsText, PlainObjectShowsClassNameAndFullWidthUpperCaseAddress) {
  const TZAbstractObject plain;
  const std::string text = plain.AsText();
  const int digits = 2 * sizeof(void*);
  // std::regex: GoogleTest's own regular expressions on Windows know no classes.
  EXPECT_TRUE(std::regex_match(
      text, std::regex("TZAbstractObject <[0-9A-F]{" + std::to_string(digits) + "}>")))
      << text;
  const std::string hex = text.substr(text.find('<') + 1, digits);
  EXPECT_EQ(std::stoull(hex, nullptr, 16), reinterpret_cast<uintptr_t>(&plain));
}

// ---- Exceptions ---------------------------------------------------------------------

TEST(ParseException, AppendsLineBreakAndPositionToTheLiteralMessage) {
  struct Case {
    const char* message;
    int32_t position;
    const char* expected;
  };
  const Case cases[] = {
      {"Missing value.", 7, "Missing value.\n\r Error near character: 7"},
      {"100% %s %d %%", 12, "100% %s %d %%\n\r Error near character: 12"},
      {"", 1, "\n\r Error near character: 1"},
      {"x", -2147483647 - 1, "x\n\r Error near character: -2147483648"},
      {"x", 2147483647, "x\n\r Error near character: 2147483647"},
  };
  for (const Case& c : cases) {
    const ParseException error(c.message, c.position);
    EXPECT_EQ(error.Message(), c.expected);
    EXPECT_STREQ(error.what(), c.expected);
  }
}

TEST(Exceptions, CarryTheirMessageUnchangedAndAreCaughtAsException) {
  const auto message_of = [](auto&& raise) -> std::string {
    try {
      raise();
    } catch (const Exception& error) {
      return error.Message();
    }
    return "not raised";
  };
  EXPECT_EQ(message_of([] { throw ClassCastException("a % b"); }), "a % b");
  EXPECT_EQ(message_of([] { throw NoSuchElementException("JSONObject[k] not found."); }),
            "JSONObject[k] not found.");
  EXPECT_EQ(message_of([] { throw NumberFormatException(""); }), "");
  EXPECT_EQ(message_of([] { throw NullPointerException("Null key."); }), "Null key.");
  EXPECT_EQ(message_of([] { throw EOverflow(); }), "Floating point overflow");
  EXPECT_EQ(message_of([] { throw EInvalidOp(); }), "Invalid floating point operation");
  EXPECT_EQ(message_of([] { throw ParseException("m", 3); }), "m\n\r Error near character: 3");
}

}  // namespace
}  // namespace ujson
