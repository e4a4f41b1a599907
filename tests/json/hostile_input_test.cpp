// Texts a user might paste that break other parsers: each one ends in a
// document or in one of the library's exceptions with the right message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <ujson/text_limits.h>
#include <ujson/ujson.h>

#include "test_support.h"

namespace ujson {
namespace {

std::string Repeat(std::string_view piece, size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

int32_t Length(std::string_view text) { return static_cast<int32_t>(text.size()); }

constexpr CodePage kCodePages[] = {CodePage::kUtf8, CodePage::kWindows1252};

TEST(HostileInput, EveryPrefixOfADocumentIsAParseError) {
  const std::string document =
      "# settings\r\n{ \"name\" : 'Vantory', size = 0x1F; list => [1,,2.5e3, -0, .5, TRUE,],\n"
      "  /* nested ** block */ \"o\": {k: bare words, \"e\": \"\\t\\u0041\\/\\\"\", 'q': {}},\n"
      "  // line\n  \"\xe9\": [[], {}, [null]], n: 12abc, big: 1e400 }";
  for (CodePage code_page : kCodePages) {
    CodePageScope scope(code_page);
    ASSERT_FALSE(ParseFailure(document).has_value());
    // The closing brace comes last: every shorter text is unfinished.
    std::vector<size_t> parsed;
    for (size_t length = 0; length < document.size(); ++length) {
      if (!ParseFailure(std::string_view(document.data(), length))) parsed.push_back(length);
    }
    EXPECT_TRUE(parsed.empty()) << "prefixes of these lengths parsed: "
                                << testing::PrintToString(parsed);
  }
}

// Each prefix sits in a heap block of exactly its size, so that the address
// sanitizer sees any read past the text's end; the document parser's quick
// paths for keywords and numbers read ahead of the general rules.
TEST(HostileInput, NoPrefixIsReadPastItsEnd) {
  const std::string document =
      "[true,false,null,12,-3.5,[1,2,3,4,5,6,7,8,9,nul],{\"a\": true,\"b\":null,\"c\": 7,"
      "\"d\":fals}, 1e5, tru]";
  for (size_t length = 0; length <= document.size(); ++length) {
    const auto block = std::make_unique<char[]>(length);
    std::copy_n(document.data(), length, block.get());
    try {
      TJSONDocument::Parse(std::string_view(block.get(), length));
    } catch (const Exception&) {
      // Unfinished prefixes are errors; only a read past the end would fail here.
    }
  }
}

// Opening and closing pieces nested `levels` deep around `middle`.
std::string Nested(std::string_view open, std::string_view middle, std::string_view close,
                   size_t levels) {
  return Repeat(open, levels) + std::string(middle) + Repeat(close, levels);
}

std::string SpacedAfterColons(std::string text) {
  std::string spaced;
  spaced.reserve(text.size() * 2);
  for (char c : text) {
    spaced.push_back(c);
    if (c == ':') spaced.push_back(' ');
  }
  return spaced;
}

TEST(HostileInput, HundredThousandLevelsParseWriteAndRelease) {
  constexpr size_t kLevels = 100'000;
  struct Shape {
    const char* name;
    std::string text;
  };
  const Shape shapes[] = {
      {"objects and arrays", "{\"a\":" + Nested("[{\"a\":", "1", "}]", kLevels) + "}"},
      {"objects", "{\"a\":" + Nested("{\"a\":", "true", "}", kLevels) + "}"},
      {"arrays", "{\"a\":" + Nested("[", "null", "]", kLevels) + "}"},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const TJSONObject document(shape.text);
    // Compact input writes back unchanged; one-member containers stay on one line.
    EXPECT_TRUE(document.AsText() == shape.text);
    EXPECT_TRUE(document.AsIndentedText(2) == SpacedAfterColons(shape.text));
  }
}

TEST(HostileInput, ErrorsDeepInsideNestingReportTheirPlace) {
  constexpr size_t kLevels = 100'000;
  const std::string open = "{\"a\":" + Repeat("[{\"a\":", kLevels) + "[";
  const std::string misplaced = open + "1:" + Repeat("]}", kLevels) + "]}";
  ExpectParseError(misplaced, "Expected a \",\" or \"]\"", Length(open) + 2);  // the colon

  const std::string bad_escape = open + "\"\\u12G4\"" + Repeat("]}", kLevels) + "]}";
  try {
    TJSONObject document(bad_escape);
    FAIL() << "parsed a bad escape";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'$12G4' is not a valid integer value");
  }
}

// Key i of the case variants: bit k of i upper-cases letter k.
std::string CaseVariant(int32_t index) {
  const auto i = static_cast<uint32_t>(index);
  std::string key = "abcdefghijklmnopq";
  for (size_t k = 0; k < key.size(); ++k) {
    if (i & (1u << k)) key[k] = static_cast<char>(key[k] - 'a' + 'A');
  }
  return key;
}

TEST(HostileInput, HundredThousandKeysThatDifferOnlyInCase) {
  constexpr int32_t kMembers = 100'000;
  std::string text = "{";
  for (int32_t i = 0; i < kMembers; ++i) {
    if (i > 0) text += ',';
    text += '"' + CaseVariant(i) + "\":" + std::to_string(i);
  }
  text += '}';
  for (CodePage code_page : kCodePages) {
    CodePageScope scope(code_page);
    const TJSONObject document(text);
    ASSERT_EQ(document.Count(), kMembers);
    const std::vector<std::string> keys = document.KeyList();
    ASSERT_EQ(keys.size(), static_cast<size_t>(kMembers));
    int32_t mismatches = 0;
    for (int32_t i = 0; i < kMembers; ++i) {
      // Every variant finds the first member.
      const std::string& key = keys[static_cast<size_t>(i)];
      if (key != CaseVariant(i) || document.FetchInteger(key) != 0) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(document.Find("abcdefghijklmnopqr"), nullptr);
    EXPECT_EQ(document.Find("abcdefghijklmnop"), nullptr);
    // Each member is written with its own value.
    EXPECT_TRUE(document.AsText() == text);
    const std::string last =
        '"' + CaseVariant(kMembers - 1) + "\": " + std::to_string(kMembers - 1);
    EXPECT_NE(document.AsIndentedText(2).find(last), std::string::npos);
  }
}

TEST(HostileInput, HundredThousandMembersWithTheSameKey) {
  constexpr int32_t kMembers = 100'000;
  std::string text = "{";
  for (int32_t i = 0; i < kMembers; ++i) {
    if (i > 0) text += ',';
    text += "\"k\":" + std::to_string(i);
  }
  text += '}';
  const TJSONObject document(text);
  ASSERT_EQ(document.Count(), kMembers);
  int32_t mismatches = 0;
  for (int32_t i = 0; i < kMembers; ++i) {
    if (document.FetchInteger(i % 2 ? "K" : "k") != 0) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(document.Find("kk"), nullptr);
  EXPECT_TRUE(document.AsText() == text);
}

// Words that start like numbers but are none stay strings; numbers beyond the
// double range stay numbers that keep their text.
TEST(HostileInput, HundredThousandWordsThatStartLikeNumbers) {
  const std::vector<std::pair<std::string, ValueKind>> words = {
      {"12abc", ValueKind::kString},  {"1e400", ValueKind::kDouble},
      {"0xZZ", ValueKind::kString},   {"-", ValueKind::kString},
      {"+", ValueKind::kString},      {"1 000", ValueKind::kString},
      {"0x", ValueKind::kString},     {"0x1G", ValueKind::kString},
      {"1e5000", ValueKind::kDouble}, {"1.5.2", ValueKind::kString},
      {"--1", ValueKind::kString},    {"1e0500", ValueKind::kDouble},
      {"+-0", ValueKind::kString},    {"9e99999", ValueKind::kDouble},
      {"0x-1", ValueKind::kString},   {"1e4999", ValueKind::kDouble},
      {"-inf", ValueKind::kString},   {"1e400x", ValueKind::kString},
  };
  constexpr size_t kWords = 100'000;
  std::string text = "{\"w\":[";
  for (size_t i = 0; i < kWords; ++i) {
    if (i > 0) text += ',';
    text += words[i % words.size()].first;
  }
  text += "]}";
  const TJSONObject document(text);
  const auto& list = static_cast<const TJSONArray&>(document.Fetch("w"));
  ASSERT_EQ(list.Count(), static_cast<int32_t>(kWords));
  int32_t mismatches = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const auto& [word, kind] = words[static_cast<size_t>(i) % words.size()];
    const TZAbstractObject& item = list.Fetch(i);
    if (item.Kind() != kind || item.AsText() != word) {
      ++mismatches;
      if (static_cast<size_t>(i) < words.size())
        ADD_FAILURE() << word << " read as " << item.AsText();
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(HostileInput, FiftyMegabyteString) {
  std::string value(50u << 20, 'x');
  for (size_t i = 0; i < value.size(); i += 4099) value[i] = static_cast<char>(0xA0 + i % 64);
  const std::string text = "{\"s\":\"" + value + "\"}";
  const TJSONObject document(text);
  EXPECT_TRUE(document.FetchString("s") == value);
  EXPECT_EQ(document.AsText().size(), text.size());
}

TEST(HostileInput, NulInTheMiddleOfTheText) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::string message;  // empty: a document
    int32_t position;
  };
  const Case cases[] = {
      {"{\"a\":1}\0garbage"s, "", 0},
      {"{#\0\n\"a\":1}"s, "", 0},
      {"{\"a\":\"x\0y\"}"s, "Unterminated string", 6},
      {"{\"a\":1,\0\"b\":2}"s, "A TJSONObject must end with \"}\"", 8},
      {"{\"a\":x\0y}"s, "Expected a \",\" or \"}\"", 7},
      {"{/*\0*/\"a\":1}"s, "Unclosed comment.", 2},
      {"\0{\"a\":1}"s, "A TJSONObject must begin with \"{\"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    if (c.message.empty()) {
      EXPECT_EQ(TJSONObject(c.text).FetchInteger("a"), 1);
    } else {
      ExpectParseError(c.text, c.message, c.position);
    }
  }
}

bool IsTokenStop(char c) {
  return std::string_view(",:]}/\\\"[{;=#").find(c) != std::string_view::npos;
}

// How "{s:a" + byte + "b}" fails when the byte ends the word "a".
struct WordEnd {
  const char* message;
  int32_t position;
};
WordEnd WordEndedBy(char byte) {
  constexpr const char* kNoSeparator = "Expected a \",\" or \"}\"";
  switch (byte) {
    case '\0':
      return {kNoSeparator, 5};  // the text ends at the NUL
    case '#':
      return {kNoSeparator, 8};  // the comment runs to the end
    case ',':
    case ';':
      return {"Expected a \":\" after a key", 7};  // "b" becomes the next key
    default:
      // A control byte is a blank before "b"; any other stop byte is itself
      // the misplaced character.
      return {kNoSeparator, static_cast<unsigned char>(byte) < 32 ? 6 : 5};
  }
}

TEST(HostileInput, EveryByteInStringsWordsKeysAndComments) {
  for (CodePage code_page : kCodePages) {
    CodePageScope scope(code_page);
    for (int code = 0; code < 256; ++code) {
      const char byte = static_cast<char>(code);
      const std::string b(1, byte);
      SCOPED_TRACE(testing::Message() << "byte " << code << " code page " << int(code_page));

      const std::string string_text = "{\"s\":\"a" + b + "b\"}";
      if (byte == '\0' || byte == '\n' || byte == '\r') {
        ExpectParseError(string_text, "Unterminated string", 6);
      } else if (byte == '"') {
        ExpectParseError(string_text, "Expected a \",\" or \"}\"", 9);
      } else {
        EXPECT_EQ(TJSONObject(string_text).FetchString("s"), byte == '\\' ? "a\b" : "a" + b + "b");
      }

      const std::string word_text = "{s:a" + b + "b}";
      if (code >= 32 && !IsTokenStop(byte)) {
        EXPECT_EQ(TJSONObject(word_text).FetchString("s"), "a" + b + "b");
      } else if (byte == '}') {
        EXPECT_EQ(TJSONObject(word_text).AsText(), R"({"s":"a"})");
      } else {
        const WordEnd end = WordEndedBy(byte);
        ExpectParseError(word_text, end.message, end.position);
      }

      if (byte != '\0' && byte != '\n' && byte != '\r' && byte != '"' && byte != '\\') {
        const std::string key = "k" + b;
        EXPECT_EQ(TJSONObject("{\"" + key + "\":1}").FetchInteger(key), 1);
      }

      const std::string block = "{/*" + b + "*/s:1}";
      if (byte == '\0') {
        ExpectParseError(block, "Unclosed comment.", 2);
      } else {
        EXPECT_EQ(TJSONObject(block).FetchInteger("s"), 1);
      }
      // A line comment ends at the NUL, LF or CR; the rest is read on.
      EXPECT_EQ(TJSONObject("{#" + b + "\ns:1}").FetchInteger("s"), 1);
      EXPECT_EQ(TJSONObject("{//" + b + "\ns:1}").FetchInteger("s"), 1);
    }
  }
}

TEST(HostileInput, TextEndingInsideAValue) {
  struct Case {
    const char* text;
    const char* message;
    int32_t position;
  };
  const Case cases[] = {
      {"{\"a\":\"b", "Unterminated string", 6},
      {"{\"a\":'b", "Unterminated string", 6},
      {"{\"a\":\"b\\", "Unterminated string", 6},
      {"{\"a\":1 /* x", "Unclosed comment.", 8},
      {"{\"a\":1 /* x *", "Unclosed comment.", 8},
      {"{\"a\":[1,2", "Expected a \",\" or \"]\"", 10},
      {"{\"a\":[1,", "Missing value.", 9},
      {"{\"a\":[", "Missing value.", 7},
      {"{\"a\":1", "Expected a \",\" or \"}\"", 7},
      {"{\"a\":{", "A TJSONObject must end with \"}\"", 7},
      {"{\"a\":", "Missing value.", 6},
      {"{\"a\"", "Expected a \":\" after a key", 5},
      {"{", "A TJSONObject must end with \"}\"", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectParseError(c.text, c.message, c.position);
  }
}

TEST(HostileInput, UnclosedBracketsByTheMillion) {
  for (size_t count : {100'000u, 1'000'000u}) {
    SCOPED_TRACE(count);
    const std::string arrays = "{\"a\":" + std::string(count, '[');
    ExpectParseError(arrays, "Missing value.", Length(arrays) + 1);
    const std::string objects = "{\"a\":" + std::string(count, '{');
    ExpectParseError(objects, "A TJSONObject must end with \"}\"", Length(objects) + 1);
  }
  const std::string open = "{\"a\":" + Repeat("[{\"\":", 100'000);
  ExpectParseError(open, "Missing value.", Length(open) + 1);
  const std::string closed = open + "1" + Repeat("}]", 100'000) + "}";
  EXPECT_TRUE(TJSONObject(closed).AsText() == closed);
}

// Numbers the float rule turns away for their size stay numbers that keep
// their text, read as the nearest double there is.
TEST(HostileInput, NumbersWithAMillionDigitsOrHugeExponents) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::string token;
    ValueKind kind;
    double value;
    bool keeps_text;
  };
  const Case cases[] = {
      {"million digits", Repeat("1234567890", 100'000), ValueKind::kDouble, kInfinity, true},
      {"million digits, leading zeros", std::string(999'999, '0') + "7", ValueKind::kInteger, 7,
       false},
      {"tiny fraction", "0." + std::string(999'998, '0') + "1", ValueKind::kDouble, 0, false},
      {"long fraction", "1." + std::string(999'998, '0') + "1", ValueKind::kDouble, 1, true},
      {"exponent of 20 digits", "1e12345678901234567890", ValueKind::kDouble, kInfinity, true},
      {"exponent of 20 digits, leading zeros", "1e00000000000000000001", ValueKind::kDouble, 10,
       false},
      {"negative exponent, leading zeros", "1e-00000000000000000001", ValueKind::kDouble, 0.1,
       false},
      {"exponent of 600", "1e00000000000000000600", ValueKind::kDouble, kInfinity, true},
      {"negative exponent of 20 digits", "-1e-99999999999999999999", ValueKind::kDouble, -0.0,
       true},
      {"zero with a huge exponent", "0e99999999999999999999", ValueKind::kDouble, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TJSONObject document("{\"n\":" + c.token + "}");
    const TZAbstractObject& value = document.Fetch("n");
    EXPECT_EQ(value.Kind(), c.kind);
    EXPECT_EQ(document.FetchDouble("n"), c.value);
    EXPECT_EQ(std::signbit(document.FetchDouble("n")), std::signbit(c.value));
    if (c.keeps_text) {
      EXPECT_TRUE(value.AsText() == c.token);
    }
  }
}

class MaxTextSizeScope {
 public:
  explicit MaxTextSizeScope(std::size_t size) : saved_(MaxTextSize()) { SetMaxTextSize(size); }
  ~MaxTextSizeScope() { SetMaxTextSize(saved_); }

 private:
  std::size_t saved_;
};

TEST(HostileInput, IndentedTextBeyondTheLimitEndsInBadAlloc) {
  // Two-member objects nested d deep: about 14 d bytes of input, 2 d^2 indented.
  constexpr size_t kDepth = 2'000;
  const std::string text = Nested("{\"a\":1,\"b\":", "1", "}", kDepth);
  const TJSONObject document(text);
  {
    MaxTextSizeScope limit(1u << 20);
    EXPECT_THROW(document.AsIndentedText(2), std::bad_alloc);
    EXPECT_EQ(document.AsText().size(), text.size());
  }
  {
    MaxTextSizeScope limit(text.size() / 2);
    EXPECT_THROW(document.AsText(), std::bad_alloc);
    EXPECT_THROW(document.FetchString("b"), std::bad_alloc);
  }
  EXPECT_GT(document.AsIndentedText(2).size(), 2 * kDepth * kDepth);
}

}  // namespace
}  // namespace ujson
