// The tokenizer: cursor moves, comments, quoted strings, bare tokens and the
// syntax errors with their positions and excerpts.
#include <ujson/tokener.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <ujson/code_page.h>
#include <ujson/exceptions.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include <ujson/values.h>

#include "test_support.h"

namespace ujson {
namespace {

// count copies of part between before and after.
std::string Repeated(std::string_view part, int count, std::string_view before,
                     std::string_view after) {
  std::string text(before);
  for (int i = 0; i < count; ++i) text += part;
  return text += after;
}

// Reads one quoted string whose opening quote is the first character.
std::string Quoted(const std::string& source) {
  JSONTokener tokener(source);
  const char quote = tokener.ReadChar();
  return tokener.ReadQuoted(quote);
}

TEST(JSONTokenerCursor, ReadsNulOnceAtTheEndAndStepsBackToIt) {
  JSONTokener tokener("ab");
  EXPECT_EQ(tokener.ReadChar(), 'a');
  EXPECT_EQ(tokener.ReadChar(), 'b');
  EXPECT_TRUE(tokener.HasMore());
  EXPECT_EQ(tokener.ReadChar(), '\0');
  EXPECT_EQ(tokener.Position(), 4);
  EXPECT_FALSE(tokener.HasMore());
  EXPECT_EQ(tokener.ReadChar(), '\0');
  EXPECT_EQ(tokener.Position(), 4);
  tokener.StepBack();
  EXPECT_EQ(tokener.Position(), 3);
  EXPECT_EQ(tokener.ReadChar(), '\0');

  JSONTokener empty("");
  empty.StepBack();
  EXPECT_EQ(empty.Position(), 1);
  EXPECT_EQ(empty.ReadChar(), '\0');
  EXPECT_EQ(empty.Position(), 2);
}

TEST(JSONTokenerCursor, ReadCharsNeedsOneCharacterAfterThem) {
  JSONTokener tokener("abcde");
  EXPECT_EQ(tokener.ReadChars(4), "abcd");
  EXPECT_EQ(tokener.Position(), 5);
  try {
    tokener.ReadChars(1);
    FAIL() << "no exception";
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Message(),
              ParseMessage("Substring bounds error at character 5 of abcde near: e", 5));
  }
  EXPECT_EQ(tokener.Position(), 5);
}

TEST(JSONTokenerCursor, AsTextDescribesPositionAndSource) {
  JSONTokener tokener("{x}");
  tokener.ReadChar();
  EXPECT_EQ(tokener.AsText(), " at character 2 of {x}");
  EXPECT_EQ(tokener.Source(), "{x}");
}

TEST(JSONTokenerSignificant, SkipsBlanksAndTheThreeCommentForms) {
  struct Case {
    const char* name;
    const char* source;
    char expected;
    int32_t position_after;
  };
  const Case cases[] = {
      {"blanks and controls", " \t\r\n\x01x", 'x', 7},
      {"hash comment", "# c\nx", 'x', 6},
      {"slash comment", "// c\rx", 'x', 7},
      {"block comment with stars", "/* a ** b **/x", 'x', 15},
      {"lone slash is significant", "/x", '/', 2},
      {"line comment to the end", "# c", '\0', 5},
      {"high codes are significant", "\xA0", '\xA0', 2},
  };
  for (const Case& c : cases) {
    JSONTokener tokener(c.source);
    EXPECT_EQ(tokener.NextSignificant(), c.expected) << c.name;
    EXPECT_EQ(tokener.Position(), c.position_after) << c.name;
  }
}

TEST(JSONTokenerQuoted, ResolvesEscapes) {
  SetActiveCodePage(CodePage::kUtf8);
  struct Case {
    const char* name;
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", R"("abc")", "abc"},
      {"control escapes", R"("\t\n\f\r")", "\t\n\f\r"},
      {"backspace escape", R"("\b")", "\b"},
      {"quote, backslash, slash", R"("\"\\\/")", "\"\\/"},
      {"other quote stands for itself", R"("it's")", "it's"},
      {"single quotes", R"('say "hi"')", "say \"hi\""},
      {"escaped raw line break", "\"a\\\nb\"", "a\nb"},
      {"four digits", R"("\u0041\u00e9")", "A\xC3\xA9"},
      {"escaped NUL", R"("a\u0000b")", std::string("a\0b", 3)},
      {"surrogate pair", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      // A half on its own keeps its code in its 3-byte form.
      {"lone high half", R"("\uD83Dx")", "\xED\xA0\xBDx"},
      {"lone low half", R"("\uDE00")", "\xED\xB8\x80"},
      {"halves in the wrong order", R"("\ude00\ud83d")", "\xED\xB8\x80\xED\xA0\xBD"},
      {"pair split by a character", R"("\ud83d \ude00")", "\xED\xA0\xBD \xED\xB8\x80"},
      // Runs of escapes, as text written by an ASCII-only writer holds them.
      {"run of one to four bytes each", R"("\u0041\u00e9\u4e2d\ud83d\ude00")",
       "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"run ending in a lone high half", R"("\u4e2d\ud83d")", "\xE4\xB8\xAD\xED\xA0\xBD"},
      {"high half before a plain escape", R"("\ud83d\u0041")",
       "\xED\xA0\xBD"
       "A"},
      {"run broken by another escape", R"("\u0041\n\u0042")", "A\nB"},
      {"run longer than a buffer", Repeated(R"(\u4e2d)", 100, "\"", "\""),
       Repeated("\xE4\xB8\xAD", 100, "", "")},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.source), c.expected) << c.name;
}

TEST(JSONTokenerQuoted, LineBreaksEndTheStringBeforeAQuoteIsTested) {
  JSONTokener tokener("ab\ncd");
  EXPECT_THROW(tokener.ReadQuoted('\n'), ParseException);
  // A backslash always starts an escape, so it can never close a string.
  JSONTokener backslash("a\\\\b\\");
  EXPECT_THROW(backslash.ReadQuoted('\\'), ParseException);
}

TEST(JSONTokenerQuoted, UsesTheActiveCodePage) {
  SetActiveCodePage(CodePage::kWindows1252);
  EXPECT_EQ(Quoted(R"("\u00e9\u20AC")"), "\xE9\x80");
  EXPECT_EQ(Quoted(R"("\ud83d\ude00")"), "??");
  EXPECT_EQ(Quoted(R"("\u4E2D")"), "?");
  SetActiveCodePage(CodePage::kUtf8);
}

TEST(JSONTokenerQuoted, BadHexDigitInARunIsTheSameError) {
  try {
    TJSONObject object(std::string_view(R"({"a":"\u0041\u12G4"})"));
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'$12G4' is not a valid integer value");
    EXPECT_EQ(e.Position(), 15);  // the first digit of the bad escape
  }
}

TEST(JSONTokenerQuoted, BadHexDigitIsAConversionError) {
  try {
    TJSONObject object(std::string_view(R"({"a":"\u12G4"})"));
    FAIL() << "no exception";
  } catch (const ParseException&) {
    FAIL() << "a ParseException";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'$12G4' is not a valid integer value");
  }
}

TEST(JSONTokenerQuoted, EscapeAtTheEndNeedsTheClosingQuote) {
  EXPECT_EQ(Quoted("\"\\u0041\""), "A");
  try {
    Quoted("\"\\u0041");
    FAIL() << "no exception";
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Message(),
              ParseMessage("Substring bounds error at character 4 of \"\\u0041 near: 0041", 4));
  }
  // The low half of a pair is read like any escape: the same error, at its digits.
  try {
    Quoted("\"\\ud83d\\ude00");
    FAIL() << "no exception";
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Message(), ParseMessage("Substring bounds error at character 10 of "
                                        "\"\\ud83d\\ude00 near: de00",
                                        10));
  }
}

TEST(JSONTokenerValue, ReadsBareTokens) {
  struct Case {
    const char* token;
    ValueKind kind;
    const char* text;
  };
  const Case cases[] = {
      {"0x1F", ValueKind::kInteger, "31"},
      {"0X1f", ValueKind::kInteger, "31"},
      {"0xFFFFFFFF", ValueKind::kInteger, "-1"},
      {"0x100000000", ValueKind::kInteger, "0"},
      {"-0x1F", ValueKind::kInteger, "-31"},
      {"+5", ValueKind::kInteger, "5"},
      {"010", ValueKind::kInteger, "10"},
      {"0", ValueKind::kInteger, "0"},
      {"-0", ValueKind::kInteger, "0"},
      {"2147483647", ValueKind::kInteger, "2147483647"},
      {"-2147483648", ValueKind::kInteger, "-2147483648"},
      {"2147483648", ValueKind::kDouble, "2147483648"},
      {"1e3", ValueKind::kDouble, "1000"},
      {"1.5", ValueKind::kDouble, "1.5"},
      {".5", ValueKind::kDouble, "0.5"},
      {".", ValueKind::kDouble, "0"},
      {"1e400", ValueKind::kDouble, "1e400"},
      {"+1e400", ValueKind::kDouble, "1e400"},
      {"-inf", ValueKind::kString, "-inf"},
      {"-", ValueKind::kString, "-"},
      {"+", ValueKind::kString, "+"},
      {"12abc", ValueKind::kString, "12abc"},
      {"0x", ValueKind::kString, "0x"},
      {"0xZZ", ValueKind::kString, "0xZZ"},
      {"1 000", ValueKind::kString, "1 000"},
      {"a b", ValueKind::kString, "a b"},
      {"it's", ValueKind::kString, "it's"},
      {"  word \t", ValueKind::kString, "word"},
      {"\xA0x\xA0", ValueKind::kString, "\xA0x\xA0"},
      {"true x", ValueKind::kString, "true x"},
  };
  for (const Case& c : cases) {
    JSONTokener tokener(c.token);
    const ValuePtr value = tokener.ReadValue();
    EXPECT_EQ(value->Kind(), c.kind) << c.token;
    EXPECT_EQ(value->AsText(), c.text) << c.token;
  }
}

TEST(JSONTokenerValue, DoublesMatchTheFloatRuleBitForBit) {
  const char* tokens[] = {"-0.0",
                          "0.1",
                          "2.5e-3",
                          "1E+2",
                          "13.45643871447915",
                          "-65.613616999999977",
                          "1e308",
                          "1.7976931348623157e308",
                          "1.8e308",
                          "4.9e-324",
                          "2.4e-324",
                          "1e-400",
                          "1e0500",
                          "0.30000000000000004",
                          "123456789012345678901234567890.5",
                          "9007199254740993.0",
                          "1.5e0999"};
  for (const char* token : tokens) {
    double expected = 0;
    const FloatStatus status = TryFloatFromText(token, '.', expected);
    JSONTokener tokener(token);
    const ValuePtr value = tokener.ReadValue();
    if (status != FloatStatus::kOk) {
      // Beyond the range: a number that keeps its text.
      EXPECT_EQ(value->Kind(), ValueKind::kDouble) << token;
      EXPECT_EQ(value->AsText(), token);
      continue;
    }
    ASSERT_EQ(value->Kind(), ValueKind::kDouble) << token;
    const double actual = static_cast<const Double&>(*value).Value();
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << token;
  }
}

uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }

TEST(JSONTokenerValue, NumbersBeforeBlanksReadTheSameBitsAsBeforeSeparators) {
  // Blanks after a number send it down the general path; separators do not.
  for (const char* text : {"{a:1.5 , b:[0.1 ]}", "{a:1.5,b:[0.1]}"}) {
    SCOPED_TRACE(text);
    const TJSONObject document{std::string_view(text)};
    const auto& b = static_cast<const TJSONArray&>(document.Fetch("b"));
    ASSERT_EQ(document.Fetch("a").Kind(), ValueKind::kDouble);
    ASSERT_EQ(b.Fetch(0).Kind(), ValueKind::kDouble);
    EXPECT_EQ(Bits(document.FetchDouble("a")), 0x3FF8000000000000u);
    EXPECT_EQ(Bits(b.FetchDouble(0)), 0x3FB999999999999Au);
  }
}

TEST(JSONTokenerValue, NumbersEndAtEveryBlankAndSeparator) {
  struct Number {
    const char* token;
    ValueKind kind;
    double value;
  };
  const Number numbers[] = {
      {"0.1", ValueKind::kDouble, 0.1},
      {"-2.5e-3", ValueKind::kDouble, -2.5e-3},
      {"0.30000000000000004", ValueKind::kDouble, 0.30000000000000004},
      {"123456.789", ValueKind::kDouble, 123456.789},
      {"1E22", ValueKind::kDouble, 1e22},
      {"-123456789", ValueKind::kInteger, -123456789},
      {"2147483647", ValueKind::kInteger, 2147483647},
  };
  // Where N stands, the number; its value is read back as the member "v" or
  // the first item of the array "v".
  const char* frames[] = {
      "{v:N}",      "{v:N,w:0}",   "{v:N;w:0}",      "{v:N }",         "{v:N\t}",
      "{v:N\r\n}",  "{v:N\n}",     "{v:N\r}",        "{v:N#c\n}",      "{v:N//c\n}",
      "{v:N/*c*/}", "{\"v\":[N]}", "{\"v\":[N,0]}",  "{\"v\":[N ,0]}", "{v:[N;0]}",
      "{v:[N\t]}",  "{v:[N\r\n]}", "{v:[N/*c*/,0]}", "{v:[N#c\n]}",    "{v : N , w : 0}",
  };
  for (const Number& number : numbers) {
    for (const std::string_view frame : frames) {
      std::string text(frame);
      text.replace(text.find('N'), 1, number.token);
      SCOPED_TRACE(text);
      const TJSONObject document{std::string_view(text)};
      const TZAbstractObject* value = &document.Fetch("v");
      if (value->Kind() == ValueKind::kArray) {
        value = &static_cast<const TJSONArray*>(value)->Fetch(0);
      }
      ASSERT_EQ(value->Kind(), number.kind);
      if (number.kind == ValueKind::kDouble) {
        EXPECT_EQ(Bits(static_cast<const Double*>(value)->Value()), Bits(number.value));
      } else {
        EXPECT_EQ(static_cast<const Integer*>(value)->Value(), number.value);
      }
    }
  }
}

TEST(JSONTokenerValue, KeywordsInAnyCaseAreTheSharedConstants) {
  const std::pair<const char*, const TZAbstractObject*> cases[] = {
      {"TRUE", JsonTrue}, {"False", JsonFalse}, {"nULL", JsonNull}, {"true", JsonTrue}};
  for (const auto& [token, constant] : cases) {
    JSONTokener tokener(token);
    EXPECT_EQ(tokener.ReadValue().get(), constant) << token;
  }
}

TEST(JSONTokenerValue, TokenEndsAtAStopCharacterThatIsReadAgain) {
  JSONTokener tokener("ab c ,x");
  EXPECT_EQ(tokener.ReadValue()->AsText(), "ab c");
  EXPECT_EQ(tokener.Position(), 6);
  EXPECT_EQ(tokener.ReadChar(), ',');
}

TEST(JSONTokenerValue, ContainersComeBackOwningTheirContents) {
  JSONTokener tokener(" [1, {\"a\": [true]}] {\"b\": 2}");
  const ValuePtr array = tokener.ReadValue();
  ASSERT_EQ(array->Kind(), ValueKind::kArray);
  EXPECT_EQ(array->AsText(), "[1,{\"a\":[true]}]");
  const ValuePtr object = tokener.ReadValue();
  ASSERT_EQ(object->Kind(), ValueKind::kObject);
  EXPECT_EQ(object->AsText(), "{\"b\":2}");
}

TEST(JSONTokenerErrors, ReportMessagePositionAndExcerpt) {
  struct Case {
    const char* source;
    int32_t position;
    const char* text;
  };
  const Case cases[] = {
      {"", 1, "A TJSONObject must begin with \"{\" at character 1 of  near: "},
      {"{\"a\":\"b", 6, "Unterminated string at character 6 of {\"a\":\"b near: \"b"},
      {"{\"a\":\"b\nc\"}", 6,
       "Unterminated string at character 6 of {\"a\":\"b\nc\"} near: \"b\nc\"}"},
      {"{\"a\":1 /* x", 8, "Unclosed comment. at character 8 of {\"a\":1 /* x near: /* x"},
      {"{\"a\":}", 6, "Missing value. at character 6 of {\"a\":} near: }"},
      {"{\"a\":/x}", 6, "Missing value. at character 6 of {\"a\":/x} near: /x}"},
      {"{\"a\":\"\\u00", 9, "Substring bounds error at character 9 of {\"a\":\"\\u00 near: 00"},
      {"{\"a\" 1}", 6, "Expected a \":\" after a key at character 6 of {\"a\" 1} near: 1}"},
      {"{\"a\":1", 7, "Expected a \",\" or \"}\" at character 7 of {\"a\":1 near: "},
      {"{\"a\":", 6, "Missing value. at character 6 of {\"a\": near: "},
      // The blank does not end a bare word: the value is "3 x", then the text ends.
      {"{\"a\":1,\"b\":2,\"c\":3 x", 21,
       "Expected a \",\" or \"}\" at character 21 of {\"a\":1,\"b\":2,\"c\":3 x near: "},
      {"{\"key\" 12345678901}", 8,
       "Expected a \":\" after a key at character 8 of {\"key\" 12345678901} near: 1234567890"},
  };
  for (const Case& c : cases) {
    try {
      TJSONObject object{std::string_view(c.source)};
      ADD_FAILURE() << "no exception for " << c.source;
    } catch (const ParseException& e) {
      EXPECT_EQ(e.Message(), ParseMessage(c.text, c.position)) << c.source;
    }
    // The same through a caller's tokenizer.
    JSONTokener tokener(c.source);
    EXPECT_THROW(TJSONObject{tokener}, ParseException) << c.source;
  }
}

TEST(JSONTokenerErrors, HashEndsATokenAndStartsAComment) {
  // The closing brace is inside the comment, so the text ends after the value.
  try {
    TJSONObject object(std::string_view("{a:b#c}"));
    FAIL() << "no exception";
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Message(),
              ParseMessage("Expected a \",\" or \"}\" at character 8 of {a:b#c} near: ", 8));
  }
  TJSONObject object(std::string_view("{a:b#c}\n}"));
  EXPECT_EQ(object.FetchString("a"), "b");
}

TEST(JSONTokenerErrors, RefusesTextsBeyondThirtyTwoBitPositions) {
  // Only the length is looked at before the refusal: no byte is read.
  const char byte = '{';
  const std::string_view huge(&byte, std::size_t{2147483646});
  EXPECT_THROW(TJSONObject{huge}, Exception);
}

}  // namespace
}  // namespace ujson
