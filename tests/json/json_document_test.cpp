// Whole documents: any value at the top, sequences of values, errors that
// say where they are, progress and cancel.
#include <ujson/json_document.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <ujson/exceptions.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/values.h>

namespace ujson {
namespace {

using namespace std::string_literals;

std::unique_ptr<TJSONDocument> Parse(std::string_view text) { return TJSONDocument::Parse(text); }

TEST(TJSONDocumentTop, TakesAnyValueFollowedByBlanksAndComments) {
  struct Case {
    std::string text;
    ValueKind kind;
    const char* compact;
  };
  const Case cases[] = {
      {"[1,{\"a\":[]}]", ValueKind::kArray, R"([1,{"a":[]}])"},
      {" {a:1} ", ValueKind::kObject, R"({"a":1})"},
      {"\"abc\"", ValueKind::kString, R"("abc")"},
      {"'it\"s'", ValueKind::kString, R"("it\"s")"},
      {"bare words", ValueKind::kString, R"("bare words")"},
      {"-42", ValueKind::kInteger, "-42"},
      {"2.50", ValueKind::kDouble, "2.5"},
      {"0x1F", ValueKind::kInteger, "31"},
      {"TRUE", ValueKind::kBoolean, "true"},
      {"false", ValueKind::kBoolean, "false"},
      {"Null", ValueKind::kNull, "null"},
      {"/* lead */ 7 // tail", ValueKind::kInteger, "7"},
      {"# only\n[] # comments\n", ValueKind::kArray, "[]"},
  };
  for (const Case& c : cases) {
    const auto document = Parse(c.text);
    EXPECT_FALSE(document->IsSequence()) << c.text;
    EXPECT_EQ(document->Root().Kind(), c.kind) << c.text;
    EXPECT_EQ(document->AsText(), c.compact) << c.text;
  }
}

TEST(TJSONDocumentTop, KeywordsAreTheSharedConstants) {
  EXPECT_EQ(&Parse("true")->Root(), JsonTrue);
  EXPECT_EQ(&Parse("null")->Root(), JsonNull);
  // Released with its document, the constant stays usable.
  EXPECT_EQ(JsonTrue->AsText(), "true");
}

// Keywords have a quick path of their own; a keyword that runs on into other
// token characters is still one bare word.
TEST(TJSONDocumentTop, KeywordsEndWhereBareTokensEnd) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"[null,true,false]", "[null,true,false]"},
      {R"({"a":null,"b":true,"c":false})", R"({"a":null,"b":true,"c":false})"},
      {"[nullx,truer,falsey]", R"(["nullx","truer","falsey"])"},
      {R"({"a":null x,"b":true 1})", R"({"a":"null x","b":"true 1"})"},
      {"[nul,tru,fals]", R"(["nul","tru","fals"])"},
      {"[null ,true\t,false\n]", "[null,true,false]"},
      {"[null/*c*/,true#c\n]", "[null,true]"},
      {R"({"a":True,"b":NULL})", R"({"a":true,"b":null})"},
      {"[null", ""},
      {"[nu", ""},
  };
  for (const auto& [text, compact] : cases) {
    if (compact.empty()) {
      EXPECT_THROW(Parse(text), ParseException) << text;
      continue;
    }
    EXPECT_EQ(Parse(text)->AsText(), compact) << text;
  }
}

TEST(TJSONDocumentTop, TopLevelArrayIsReadable) {
  const auto document = Parse("[1, \"x\", , [true]]");
  const auto& array = *document->Root().AsArray();
  ASSERT_EQ(array.Count(), 4);
  EXPECT_EQ(array.FetchInteger(0), 1);
  EXPECT_EQ(array.FetchString(1), "x");
  EXPECT_EQ(array.Find(2), nullptr);
  EXPECT_EQ(array.Fetch(3).AsText(), "[true]");
  EXPECT_EQ(document->AsIndentedText(2), "[\r\n  1,\r\n  \"x\",\r\n  null,\r\n  [true]\r\n]");
}

TEST(TJSONDocumentSequence, ValuesOneAfterAnotherMakeASequence) {
  struct Case {
    std::string text;
    int32_t count;
    const char* compact;
  };
  const Case cases[] = {
      {"{\"a\":1}\n{\"b\":2}\n", 2, "{\"a\":1}\r\n{\"b\":2}"},
      {"{\"a\":1}\r\n[2]\r\n\"s\"\r\n", 3, "{\"a\":1}\r\n[2]\r\n\"s\""},
      {"1\n2\n3", 3, "1\r\n2\r\n3"},
      {"[1][2]", 2, "[1]\r\n[2]"},
      {"{}{}", 2, "{}\r\n{}"},
      {"\"a\"\n'b'", 2, "\"a\"\r\n\"b\""},
      {"true # c\nnull /* d\n */ x", 3, "true\r\nnull\r\n\"x\""},
      {"{\"a\":1}\rtrailing words", 2, "{\"a\":1}\r\n\"trailing words\""},
      {"1 [2] {}", 3, "1\r\n[2]\r\n{}"},
  };
  for (const Case& c : cases) {
    const auto document = Parse(c.text);
    EXPECT_TRUE(document->IsSequence()) << c.text;
    ASSERT_EQ(document->Root().Kind(), ValueKind::kArray) << c.text;
    EXPECT_EQ(document->Root().AsArray()->Count(), c.count) << c.text;
    EXPECT_EQ(document->AsText(), c.compact) << c.text;
  }
}

TEST(TJSONDocumentSequence, IndentedTextWritesEachValueInTurn) {
  const auto document = Parse("{\"a\":1,\"b\":[2,3]}\n[4]\n\"s\"\n{}");
  EXPECT_EQ(document->AsIndentedText(2),
            "{\r\n"
            "  \"a\": 1,\r\n"
            "  \"b\": [\r\n"
            "    2,\r\n"
            "    3\r\n"
            "  ]\r\n"
            "}\r\n"
            "[4]\r\n"
            "\"s\"\r\n"
            "{}");
}

struct ErrorCase {
  std::string text;
  const char* reason;
  int32_t position;
  std::string excerpt;
};

void ExpectParseError(const ErrorCase& c) {
  try {
    Parse(c.text);
    ADD_FAILURE() << "no exception for " << c.text;
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Reason(), c.reason) << c.text;
    EXPECT_EQ(e.Position(), c.position) << c.text;
    EXPECT_EQ(e.Excerpt(), c.excerpt) << c.text;
  }
}

TEST(TJSONDocumentErrors, TextAfterTheValueIsAnErrorAtThatText) {
  const ErrorCase cases[] = {
      // Only a container may follow a value on its line.
      {"{\"a\": 1} garbage here", "Unexpected text after the value", 10, "garbage he"},
      {"\"a\"'b'", "Unexpected text after the value", 4, "'b'"},
      {"[1] 2\n3", "Unexpected text after the value", 5, "2\n3"},
      {"true /* c */ null", "Unexpected text after the value", 14, "null"},
      {"{}\n1 \"x\"", "Unexpected text after the value", 6, "\"x\""},
      {"{\"a\":1}]", "Unexpected text after the value", 8, "]"},
      {"{} }", "Unexpected text after the value", 4, "}"},
      {"[1],[2]", "Unexpected text after the value", 4, ",[2]"},
      {"1\n2;", "Unexpected text after the value", 4, ";"},
      {"{}\n// c\n: x", "Unexpected text after the value", 9, ": x"},
      {"{} /", "Unexpected text after the value", 4, "/"},
      {"{}\0[]"s, "Unexpected text after the value", 3, "\0[]"s},
  };
  for (const ErrorCase& c : cases) ExpectParseError(c);
}

TEST(TJSONDocumentErrors, SyntaxErrorsKeepTheParsersMessagesAndPositions) {
  const ErrorCase cases[] = {
      {"{\"a\":}", "Missing value.", 6, "}"},
      {"[1,2", "Expected a \",\" or \"]\"", 5, ""},
      {"{\"a\" 1}", "Expected a \":\" after a key", 6, "1}"},
      {"[1]\n{\"a\":\"b", "Unterminated string", 10, "\"b"},
      {"[1]\n[2 /* x", "Unclosed comment.", 8, "/* x"},
      {"{\"a\":\"\\u00", "Substring bounds error", 9, "00"},
  };
  for (const ErrorCase& c : cases) ExpectParseError(c);
}

// A position names the first character of the token that is wrong, whatever
// its kind, or the end of the text.
TEST(TJSONDocumentErrors, PositionsNameTheFirstCharacterOfTheOffendingToken) {
  const ErrorCase cases[] = {
      {R"({"a": 1, "b": [1, 2 "c": 3})", "Expected a \",\" or \"]\"", 21, R"("c": 3})"},
      {R"({"a": 1 "b": 2})", "Expected a \",\" or \"}\"", 9, R"("b": 2})"},
      {R"({"a" 'b'})", "Expected a \":\" after a key", 6, "'b'}"},
      {R"({"a" 12})", "Expected a \":\" after a key", 6, "12}"},
      {R"({"a" true})", "Expected a \":\" after a key", 6, "true}"},
      {R"({"a" word})", "Expected a \":\" after a key", 6, "word}"},
      {R"({"a" {}})", "Expected a \":\" after a key", 6, "{}}"},
      {"[1}", "Expected a \",\" or \"]\"", 3, "}"},
      {"[[1]", "Expected a \",\" or \"]\"", 5, ""},
      {"{\"a\":1,", "A TJSONObject must end with \"}\"", 8, ""},
      {"[\"abc\ndef\"]", "Unterminated string", 2, "\"abc\ndef\"]"},
      {"[1 /* open", "Unclosed comment.", 4, "/* open"},
  };
  for (const ErrorCase& c : cases) ExpectParseError(c);
}

TEST(TJSONDocumentErrors, BlankTextHoldsNoValue) {
  const ErrorCase cases[] = {
      {"", "The text holds no JSON value", 1, ""},
      {" \r\n\t", "The text holds no JSON value", 5, ""},
      {"  // nothing", "The text holds no JSON value", 13, ""},
      {"/* a */ # b\n", "The text holds no JSON value", 13, ""},
      // A NUL is text, not a blank.
      {" \0"s, "Missing value.", 2, "\0"s},
  };
  for (const ErrorCase& c : cases) ExpectParseError(c);
  try {
    Parse("  ");
    FAIL() << "no exception";
  } catch (const ParseException& e) {
    EXPECT_EQ(
        e.Message(),
        "The text holds no JSON value at character 3 of    near: \n\r Error near character: 3");
  }
}

TEST(TJSONDocumentErrors, MessageIsTheParsersWholeMessage) {
  try {
    Parse("{\"a\":1}]");
    FAIL() << "no exception";
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Message(),
              "Unexpected text after the value at character 8 of {\"a\":1}] near: ]"
              "\n\r Error near character: 8");
  }
}

TEST(TJSONDocumentErrors, ObjectParserErrorsHaveTheSameAccessors) {
  try {
    TJSONObject("{a:1 b:2}");
    FAIL() << "no exception";
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Reason(), "Expected a \",\" or \"}\"");
    EXPECT_EQ(e.Position(), 7);
    EXPECT_EQ(e.Excerpt(), ":2}");
  }
  // A ParseException made by hand finds its reason in its text.
  const ParseException made("Missing value. at character 3 of x near: ", 3);
  EXPECT_EQ(made.Reason(), "Missing value.");
  EXPECT_EQ(made.Position(), 3);
  EXPECT_EQ(made.Excerpt(), "");
}

TEST(TJSONDocumentErrors, ConversionErrorOfAnEscapeCarriesItsPosition) {
  const std::pair<std::string, int32_t> cases[] = {
      {"{\"a\":\"\\u12G4\"}", 9},
      {"[1]\n\"x\\u12G4\"", 9},
  };
  for (const auto& [text, position] : cases) {
    try {
      Parse(text);
      ADD_FAILURE() << "no exception for " << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'$12G4' is not a valid integer value") << text;
      EXPECT_EQ(e.Position(), position) << text;
    }
  }
}

TEST(TJSONDocumentErrors, TheObjectConstructorStillIgnoresWhatFollows) {
  EXPECT_EQ(TJSONObject("{\"a\":1}] }").AsText(), R"({"a":1})");
}

TEST(TJSONDocumentErrors, AHugeSourceIsElidedFromTheMessageOnly) {
  std::string text = "[";
  while (text.size() <= TJSONDocument::kLongestQuotedSource) text += "1234567,";
  text += "]]";
  const auto position = static_cast<int32_t>(text.size());
  try {
    Parse(text);
    FAIL() << "no exception";
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Reason(), "Unexpected text after the value");
    EXPECT_EQ(e.Position(), position);
    EXPECT_EQ(e.Excerpt(), "]");
    const std::string place = std::to_string(position);
    EXPECT_EQ(e.Message(), "Unexpected text after the value at character " + place + " of [" +
                               text.substr(1, 63) + "... (" + std::to_string(text.size()) +
                               " bytes) near: ]\n\r Error near character: " + place);
  }
}

std::string ManyNumbers(std::size_t bytes) {
  std::string text = "[";
  while (text.size() < bytes) text += "123456789,";
  text += "0]";
  return text;
}

TEST(TJSONDocumentProgress, ReportsEveryFewMegabytesAndAtTheEnd) {
  const std::string text = ManyNumbers(std::size_t{20} << 20);
  std::vector<std::pair<std::size_t, std::size_t>> calls;
  const auto document = TJSONDocument::Parse(text, [&](std::size_t done, std::size_t total) {
    calls.emplace_back(done, total);
    return true;
  });
  ASSERT_GE(calls.size(), 4u);
  ASSERT_LE(calls.size(), 10u);
  for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_GT(calls[i].first, calls[i - 1].first);
  for (const auto& call : calls) EXPECT_EQ(call.second, text.size());
  EXPECT_EQ(calls.back().first, text.size());
  EXPECT_EQ(document->Root().AsArray()->FetchInteger(0), 123456789);
}

TEST(TJSONDocumentProgress, ASmallTextHearsOnlyOfItsEnd) {
  int calls = 0;
  TJSONDocument::Parse("1\n2", [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(total, 3u);
    ++calls;
    return true;
  });
  EXPECT_EQ(calls, 1);
}

TEST(TJSONDocumentProgress, FalseCancelsTheParse) {
  const std::string text = ManyNumbers(std::size_t{12} << 20);
  for (int stop_at : {1, 2}) {
    int calls = 0;
    try {
      TJSONDocument::Parse(text, [&](std::size_t, std::size_t) { return ++calls < stop_at; });
      ADD_FAILURE() << "no cancel at call " << stop_at;
    } catch (const ParseCancelled& e) {
      EXPECT_EQ(e.Message(), "Parse cancelled");
      EXPECT_EQ(calls, stop_at);
    }
  }
  // Refusing at the very end cancels as well.
  EXPECT_THROW(TJSONDocument::Parse("[1]", [](std::size_t, std::size_t) { return false; }),
               ParseCancelled);
}

}  // namespace
}  // namespace ujson
