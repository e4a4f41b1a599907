// The compact and indented writers: quoting, numbers, layouts and the size guard.
#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/memory.h>
#include <ujson/json_array.h>
#include <ujson/json_document.h>
#include <ujson/json_object.h>
#include <ujson/text_limits.h>
#include <ujson/values.h>

#include "common/code_page_scope.h"

namespace ujson {
namespace {

using namespace std::string_literals;

struct QuoteCase {
  const char* description;
  std::string text;
  std::string quoted;
};

TEST(QuoteTextTest, EscapesExactlyWhatJsonNeeds) {
  const QuoteCase cases[] = {
      {"empty", "", R"("")"},
      {"plain", "abc", R"("abc")"},
      {"quotation mark", "a\"b", R"("a\"b")"},
      {"backslash", "a\\b", R"("a\\b")"},
      {"slash after <", "</", R"("<\/")"},
      {"slash after other", "a/b", R"("a/b")"},
      {"slash at start", "/x", R"("/x")"},
      {"only the first slash after <", "<//", R"("<\//")"},
      {"< not before slash", "<a/", R"("<a/")"},
      {"backspace", "\b", R"("\b")"},
      {"tab", "\t", R"("\t")"},
      {"line feed", "\n", R"("\n")"},
      {"form feed", "\f", R"("\f")"},
      {"carriage return", "\r", R"("\r")"},
      {"NUL", "\0"s, R"("\u0000")"},
      {"code 1", "\x01", R"("\u0001")"},
      {"vertical tab", "\x0b", R"("\u000B")"},
      {"escape", "\x1b", R"("\u001B")"},
      {"code 31", "\x1f", R"("\u001F")"},
      {"codes 127 to 255 raw", "\x7f\x80\xe9\xff", "\"\x7f\x80\xe9\xff\""},
      {"escapes between runs", "ab\"cd\ne/<", R"("ab\"cd\ne/<")"},
      // Long enough to be copied a word at a time around the escapes.
      {"escapes inside long runs", "long run \x1F mid-word\x10 then</ and a/b to the end",
       R"("long run \u001F mid-word\u0010 then<\/ and a/b to the end")"},
      {"every control byte inside long runs",
       "0123456789\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"
       "0123456789",
       R"("0123456789\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017)"
       R"(\u0018\u0019\u001A\u001B\u001C\u001D\u001E\u001F0123456789")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TJSONObject::QuoteText(c.text), c.quoted) << c.description;
  }
}

TEST(QuoteTextTest, TextOfOnlyEscapesGrowsSixfold) {
  const std::string controls(1000, '\x01');
  std::string expected = "\"";
  for (int i = 0; i < 1000; ++i) expected += "\\u0001";
  expected += '"';
  EXPECT_EQ(TJSONObject::QuoteText(controls), expected);
}

TEST(NumberTextTest, IntegersAndDoubles) {
  const Integer zero(0), min(-2147483647 - 1), max(2147483647);
  const Double whole(2.0), half(-1.5), big(1e15), negative_zero(-0.0), sum(0.1 + 0.2);
  EXPECT_EQ(TJSONObject::NumberText(nullptr), "");
  EXPECT_EQ(TJSONObject::NumberText(&zero), "0");
  EXPECT_EQ(TJSONObject::NumberText(&min), "-2147483648");
  EXPECT_EQ(TJSONObject::NumberText(&max), "2147483647");
  EXPECT_EQ(TJSONObject::NumberText(&whole), "2");
  EXPECT_EQ(TJSONObject::NumberText(&half), "-1.5");
  EXPECT_EQ(TJSONObject::NumberText(&big), "1E15");
  EXPECT_EQ(TJSONObject::NumberText(&negative_zero), "0");
  // The 15-digit "0.3" would read back as another double.
  EXPECT_EQ(TJSONObject::NumberText(&sum), "0.30000000000000004");
}

// Integers are written two digits a step: a slip at a power of ten or at
// either end of the range would change a value.
TEST(NumberTextTest, IntegerDigitsAreThoseOfToChars) {
  const auto expect_to_chars_digits = [](int32_t value) {
    char text[16];
    const Integer integer(value);
    ASSERT_EQ(TJSONObject::NumberText(&integer),
              std::string(text, std::to_chars(text, text + sizeof text, value).ptr));
  };
  for (int64_t power = 1; power <= std::numeric_limits<int32_t>::max(); power *= 10) {
    for (const int64_t near : {power - 1, power, power + 1}) {
      if (near > std::numeric_limits<int32_t>::max()) continue;
      expect_to_chars_digits(static_cast<int32_t>(near));
      expect_to_chars_digits(static_cast<int32_t>(-near));
    }
  }
  expect_to_chars_digits(std::numeric_limits<int32_t>::max());
  expect_to_chars_digits(std::numeric_limits<int32_t>::min());
  // A stride prime to ten meets every digit pattern at every length.
  for (int64_t value = std::numeric_limits<int32_t>::min();
       value <= std::numeric_limits<int32_t>::max(); value += 9973) {
    expect_to_chars_digits(static_cast<int32_t>(value));
  }
}

TEST(ValueTextTest, ScalarsInBothLayouts) {
  const Integer seven(7);
  const String text("a\"b");
  const Null other_null;
  const std::pair<const TZAbstractObject*, std::string> cases[] = {
      {nullptr, "null"},    {JsonNull, "null"}, {&other_null, "null"}, {JsonTrue, "true"},
      {JsonFalse, "false"}, {&seven, "7"},      {&text, R"("a\"b")"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(TJSONObject::ValueText(value), expected);
    EXPECT_EQ(TJSONObject::IndentedValueText(value, 2, 4), expected);
  }
}

TEST(ValueTextTest, EmptyContainersAtAnyIndent) {
  const TJSONObject object;
  const TJSONArray array;
  EXPECT_EQ(object.AsText(), "{}");
  EXPECT_EQ(array.AsText(), "[]");
  EXPECT_EQ(array.JoinText(","), "");
  for (int32_t indent : {0, 6, -3}) {
    EXPECT_EQ(object.AsIndentedText(2, indent), "{}");
    EXPECT_EQ(array.AsIndentedText(2, indent), "[]");
  }
}

struct CompactCase {
  const char* description;
  const char* source;
  const char* compact;
};

TEST(CompactTextTest, WritesParsedDocuments) {
  const CompactCase cases[] = {
      {"no white space", "{a : 1, b: [true, null]}", R"({"a":1,"b":[true,null]})"},
      {"case variants keep their own values", R"({"a":1,"A":2})", R"({"a":1,"A":2})"},
      {"duplicates keep their own values", "{a:1,a:2}", R"({"a":1,"a":2})"},
      {"empty key and empty string", R"({"":""})", R"({"":""})"},
      {"absent items", "{a:[,1,,2,]}", R"({"a":[null,1,null,2]})"},
      {"one absent item", "{a:[,]}", R"({"a":[null]})"},
      {"empty containers", "{o:{},a:[]}", R"({"o":{},"a":[]})"},
      {"doubles in general form", "{d:2.0, e:1e15, f:-0.0, g:0.00001}",
       R"({"d":2,"e":1E15,"f":0,"g":1E-5})"},
      {"keys are quoted", R"({"k\"\\":"<//"})", R"({"k\"\\":"<\//"})"},
      {"container key", "{[1, 2]:x}", R"({"[1,2]":"x"})"},
      {"line breaks are escaped", R"({s:"a\tb\nc\rd\fe"})", R"({"s":"a\tb\nc\rd\fe"})"},
      {"backspace escapes", R"({s:"\u0008\b"})", R"({"s":"\b\b"})"},
      {"nested", "{a:{b:{c:[1,[2,[3]]]}}}", R"({"a":{"b":{"c":[1,[2,[3]]]}}})"},
  };
  for (const auto& c : cases) {
    const TJSONObject object(std::string_view(c.source));
    EXPECT_EQ(object.AsText(), c.compact) << c.description;
    EXPECT_EQ(TJSONObject::ValueText(&object), c.compact) << c.description;
  }
}

// Escapes that stand for data no other way: a backspace and surrogate halves
// on their own come back out of both writers as the escapes they came in as.
TEST(CompactTextTest, BackspaceAndLoneSurrogatesSurviveAReadAndAWrite) {
  CodePageScope utf8(CodePage::kUtf8);
  struct Case {
    const char* source;
    const char* stored;  // the string's bytes
    const char* written;
  };
  const Case cases[] = {
      {R"(["\b"])", "\b", R"(["\b"])"},
      {R"(["\ud800x"])", "\xED\xA0\x80x", R"(["\uD800x"])"},
      {R"(["\uDFFF"])", "\xED\xBF\xBF", R"(["\uDFFF"])"},
      // Reversed halves are two halves on their own.
      {R"(["\udc00\ud800"])", "\xED\xB0\x80\xED\xA0\x80", R"(["\uDC00\uD800"])"},
      {R"(["\ud83d\ude00"])", "\xF0\x9F\x98\x80", "[\"\xF0\x9F\x98\x80\"]"},
      // Raw bytes of a high half then a low one: the low one stays raw, since
      // two escapes would read back as one character.
      {"[\"\xED\xA0\x80\xED\xB0\x80\"]", "\xED\xA0\x80\xED\xB0\x80", "[\"\\uD800\xED\xB0\x80\"]"},
      // Not a surrogate's form: written as it stands.
      {"[\"\xED\x9F\xBF\xED\xA0\"]", "\xED\x9F\xBF\xED\xA0", "[\"\xED\x9F\xBF\xED\xA0\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const auto document = TJSONDocument::Parse(c.source);
    EXPECT_EQ(document->Root().AsArray()->FetchString(0), c.stored);
    EXPECT_EQ(document->AsText(), c.written);
    // A short array stays on one line in indented text as well.
    EXPECT_EQ(document->AsIndentedText(2), c.written);
    EXPECT_EQ(TJSONDocument::Parse(c.written)->AsText(), c.written);
  }
}

TEST(CompactTextTest, LoneSurrogatesInWindows1252StayQuestionMarks) {
  CodePageScope cp1252(CodePage::kWindows1252);
  EXPECT_EQ(TJSONDocument::Parse(R"(["\ud800x", "\b"])")->AsText(), R"(["?x","\b"])");
  // There the three bytes are letters of the code page, written as they are.
  EXPECT_EQ(TJSONObject::QuoteText("\xED\xA0\x80"), "\"\xED\xA0\x80\"");
}

TEST(CompactTextTest, JoinTextUsesSeparatorAtTopLevelOnly) {
  const TJSONObject object(std::string_view(R"({a:[1,[2,3],"x",,{b:1}]})"));
  const auto* array = static_cast<const TJSONArray*>(object.Find("a"));
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->JoinText("; "), R"(1; [2,3]; "x"; null; {"b":1})");
  EXPECT_EQ(array->AsText(), R"([1,[2,3],"x",null,{"b":1}])");
}

// Lines of (leading spaces, rest of line) joined by CR LF.
std::string Lines(const std::vector<std::pair<int, std::string>>& lines) {
  std::string text;
  for (const auto& [spaces, rest] : lines) {
    if (!text.empty()) text += "\r\n";
    text += std::string(static_cast<std::size_t>(spaces), ' ') + rest;
  }
  return text;
}

struct IndentedCase {
  const char* description;
  const char* source;
  std::string indented;
};

TEST(IndentedTextTest, WorkedExamples) {
  const IndentedCase cases[] = {
      {"members of every kind",
       R"({"a":"x","b":["y",2],"c":{"d":1,"e":2.5},"f":true,"g":null,"h":{},"i":[]})",
       Lines({{0, "{"},
              {2, R"("a": "x",)"},
              {2, R"("b": [)"},
              {4, R"("y",)"},
              {4, "2"},
              {2, "],"},
              {2, R"("c": {)"},
              {4, R"("d": 1,)"},
              {4, R"("e": 2.5)"},
              {2, "},"},
              {2, R"("f": true,)"},
              {2, R"("g": null,)"},
              {2, R"("h": {},)"},
              {2, R"("i": [])"},
              {0, "}"}})},
      {"one-member containers stay on one line", R"({"a":{"b":[1]}})", R"({"a": {"b": [1]}})"},
      {"one-member object holding two members", R"({"a":{"b":1,"c":2}})",
       Lines({{0, R"({"a": {)"}, {2, R"("b": 1,)"}, {2, R"("c": 2)"}, {0, "}}"}})},
      {"array of objects", R"({"a":[{"b":1},{"c":2,"d":[]}],"e":0})",
       Lines({{0, "{"},
              {2, R"("a": [)"},
              {4, R"({"b": 1},)"},
              {4, "{"},
              {6, R"("c": 2,)"},
              {6, R"("d": [])"},
              {4, "}"},
              {2, "],"},
              {2, R"("e": 0)"},
              {0, "}"}})},
      {"one-item array holding two members", R"({"a":[{"b":1,"c":2}],"d":3})",
       Lines({{0, "{"},
              {2, R"("a": [{)"},
              {4, R"("b": 1,)"},
              {4, R"("c": 2)"},
              {2, "}],"},
              {2, R"("d": 3)"},
              {0, "}"}})},
      {"arrays in an array, one absent item", R"({"a":[[1,2],[,]]})",
       Lines({{0, R"({"a": [)"},
              {2, "["},
              {4, "1,"},
              {4, "2"},
              {2, "],"},
              {2, "[null]"},
              {0, "]}"}})},
      {"case variants keep their own values", R"({"a":1,"A":2})",
       Lines({{0, "{"}, {2, R"("a": 1,)"}, {2, R"("A": 2)"}, {0, "}"}})},
      {"a line break in a string stays escaped", R"({"s":"x\ny"})", R"({"s": "x\ny"})"},
  };
  for (const auto& c : cases) {
    const TJSONObject object(std::string_view(c.source));
    EXPECT_EQ(object.AsIndentedText(2), c.indented) << c.description;
    EXPECT_EQ(TJSONObject::IndentedValueText(&object, 2, 0), c.indented) << c.description;
  }
}

TEST(IndentedTextTest, StepAndIndentCounts) {
  const TJSONObject object(std::string_view("{a:1,b:[1,2]}"));
  const std::string flat = Lines(
      {{0, "{"}, {0, R"("a": 1,)"}, {0, R"("b": [)"}, {0, "1,"}, {0, "2"}, {0, "]"}, {0, "}"}});
  EXPECT_EQ(object.AsIndentedText(0), flat);
  EXPECT_EQ(object.AsIndentedText(-3), flat);
  // Negative counts write no spaces, but indent and step still add up.
  EXPECT_EQ(object.AsIndentedText(2, -4), flat);
  EXPECT_EQ(object.AsIndentedText(3, -4), Lines({{0, "{"},
                                                 {0, R"("a": 1,)"},
                                                 {0, R"("b": [)"},
                                                 {2, "1,"},
                                                 {2, "2"},
                                                 {0, "]"},
                                                 {0, "}"}}));
  EXPECT_EQ(object.AsIndentedText(2, 4), Lines({{0, "{"},
                                                {6, R"("a": 1,)"},
                                                {6, R"("b": [)"},
                                                {8, "1,"},
                                                {8, "2"},
                                                {6, "]"},
                                                {4, "}"}}));
  const auto* array = static_cast<const TJSONArray*>(object.Find("b"));
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->AsIndentedText(2), Lines({{0, "["}, {2, "1,"}, {2, "2"}, {0, "]"}}));
}

TEST(IndentedTextTest, HugeStepDoesNotOverflowTheIndent) {
  const TJSONObject object(std::string_view("{a:{b:1,c:2},d:3}"));
  const int32_t max = 2147483647;
  // indent + step is below the 32-bit range; wrapped, it would ask for 2^31 spaces.
  EXPECT_EQ(object.AsIndentedText(-max, -2), Lines({{0, "{"},
                                                    {0, R"("a": {)"},
                                                    {0, R"("b": 1,)"},
                                                    {0, R"("c": 2)"},
                                                    {0, "},"},
                                                    {0, R"("d": 3)"},
                                                    {0, "}"}}));
}

// Sets the output limit for one test and restores it afterwards.
class TextLimit {
 public:
  explicit TextLimit(std::size_t size) : saved_(MaxTextSize()) { SetMaxTextSize(size); }
  ~TextLimit() { SetMaxTextSize(saved_); }
  TextLimit(const TextLimit&) = delete;
  TextLimit& operator=(const TextLimit&) = delete;

 private:
  std::size_t saved_;
};

TEST(TextSizeGuardTest, DefaultIsHalfThePhysicalMemory) {
  const std::size_t memory = platform::PhysicalMemoryBytes();
  ASSERT_GT(memory, std::size_t{0}) << "the system does not tell its memory";
  // Counted in whole pages: within one page of the exact half.
  EXPECT_NEAR(static_cast<double>(MaxTextSize()), static_cast<double>(memory / 2), 65536.0);
  EXPECT_EQ(MaxTextSize(), DefaultMaxTextSize());
  EXPECT_GT(DefaultMaxTextSize(), std::size_t{1} << 20);
}

TEST(TextSizeGuardTest, TextOfExactlyTheLimitIsWrittenOneMoreByteIsNot) {
  const TJSONObject object(std::string_view(R"({a:[1,-2147483648,"x\n"],b:{c:0.5}})"));
  const std::string compact = object.AsText();
  const std::string indented = object.AsIndentedText(2);
  {
    TextLimit limit(compact.size());
    EXPECT_EQ(object.AsText(), compact);
  }
  {
    TextLimit limit(compact.size() - 1);
    EXPECT_THROW(object.AsText(), std::bad_alloc);
  }
  {
    TextLimit limit(indented.size());
    EXPECT_EQ(object.AsIndentedText(2), indented);
  }
  {
    TextLimit limit(indented.size() - 1);
    EXPECT_THROW(object.AsIndentedText(2), std::bad_alloc);
  }
  {
    TextLimit limit(5);
    EXPECT_EQ(TJSONObject::QuoteText("abc"), R"("abc")");
    EXPECT_THROW(TJSONObject::QuoteText("\n\n"), std::bad_alloc);
  }
  EXPECT_EQ(object.AsText(), compact);
}

TEST(TextSizeGuardTest, QuadraticIndentedTextStopsCleanly) {
  // Two-member objects nested d deep: the indented text grows with d squared.
  const int depth = 3000;
  std::string source;
  for (int i = 0; i < depth; ++i) source += "{a:1,b:";
  source += "0";
  source.append(depth, '}');
  const TJSONObject object{std::string_view(source)};
  TextLimit limit(std::size_t{1} << 20);
  EXPECT_LT(object.AsText().size(), std::size_t{1} << 20);
  EXPECT_THROW(object.AsIndentedText(2), std::bad_alloc);
}

}  // namespace
}  // namespace ujson
