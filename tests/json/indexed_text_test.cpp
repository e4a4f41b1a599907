// Text written from an indexed text is the library writers' text of the same
// values: each thing the writer writes otherwise than the text has it, in
// both code pages; the layout of the indented form; deep nesting; pieces.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <ujson/code_page.h>
#include <ujson/indexed_text.h>
#include <ujson/json_index.h>
#include <ujson/ujson.h>

#include "index_agreement.h"

namespace ujson {
namespace {

using testing::WriterDisagreement;
using testing::WrittenText;

// Small containers recorded, a checkpoint every fourth child; no limit on
// the index's memory, which deep nesting would pass.
JsonIndexOptions DenseIndex() {
  JsonIndexOptions options;
  options.smallest_recorded = 16;
  options.checkpoint_step = 4;
  options.memory_limit = std::size_t{1} << 30;
  return options;
}

std::unique_ptr<JsonIndex> IndexOf(std::string_view text) {
  JsonIndexOutcome outcome = JsonIndex::Build(text, DenseIndex());
  EXPECT_EQ(outcome.stop, JsonIndexOutcome::Stop::kNone) << text.substr(0, 200);
  return std::move(outcome.index);
}

std::string IndexedCompact(const JsonIndex& index) {
  return WrittenText(
      [&](const TextSink& sink) { return WriteIndexedCompactText(index, index.Root(), sink); });
}

struct WriterCase {
  const char* what;
  const char* text;
  const char* compact;  // as the library writes it
};

// What the writer writes otherwise than strict text may have it.
const WriterCase kUtf8Cases[] = {
    {"escaped slash", R"(["a\/b"])", R"(["a/b"])"},
    {"slash after '<'", R"(["</a>","<\/b>"])", R"(["<\/a>","<\/b>"])"},
    {"kept escapes", R"(["\"\\\b\f\n\r\t"])", R"(["\"\\\b\f\n\r\t"])"},
    {"escaped ASCII", R"(["\u0041\u0020"])", R"(["A "])"},
    {"escaped control codes", R"(["\u0000\u001f\u000a\u0009"])", R"(["\u0000\u001F\n\t"])"},
    {"escaped non-ASCII", R"(["\u00e9\u00E9\u65e5"])", "[\"\xC3\xA9\xC3\xA9\xE6\x97\xA5\"]"},
    {"surrogate pair", R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]"},
    {"lone surrogate halves", R"(["\ud800","\udc00x"])", R"(["\uD800","\uDC00x"])"},
    {"raw non-ASCII", "[\"h\xC3\xA9llo \xED\x95\x9C\"]", "[\"h\xC3\xA9llo \xED\x95\x9C\"]"},
    {"escaped key", R"({"k\u0065y\/":1})", R"({"key/":1})"},
    {"exponents", "[1E5,1e5,2E-3,-4.5e+10,0.1e-10,1e0]",
     "[100000,100000,0.002,-45000000000,1E-11,1]"},
    {"fractions", "[1.0,2.50,-0.0,0.000001,0.0001,3.25]", "[1,2.5,0,1E-6,0.0001,3.25]"},
    {"fractions near 15 digits and 0.0001",
     "[0.00012,0.00009,-0.5,123456789012.345,1234567890123.456,0.000123456789012345,"
     "0.0001234567890123456,99999999999999.9,999999999999999.9]",
     "[0.00012,9E-5,-0.5,123456789012.345,1234567890123.456,0.000123456789012345,"
     "0.0001234567890123456,99999999999999.9,999999999999999.9]"},
    {"shortest forms past 15 digits",
     "[0.30000000000000004,2.2250738585072014e-308,0.1000000000000000055511]",
     "[0.30000000000000004,2.2250738585072014E-308,0.1]"},
    {"negative zero", "[-0,0]", "[0,0]"},
    {"17 digits", "[0.30000000000000004,1.7976931348623157e308]",
     "[0.30000000000000004,1.7976931348623157E308]"},
    {"integers beyond 32 bits", "[2147483648,-2147483649,9223372036854775807,18446744073709551615]",
     "[2147483648,-2147483649,9223372036854775807,18446744073709551615]"},
    {"integers beyond 64 bits", "[123456789012345678901234567890,-98765432109876543210]",
     "[123456789012345678901234567890,-98765432109876543210]"},
    {"beyond the double range", "[1e400,-1e400,1E+400]", "[1e400,-1e400,1E+400]"},
    {"blanks everywhere", " {\r\n \"a\" :\t[ 1 , true , null ] , \"b\" : { } }\n",
     R"({"a":[1,true,null],"b":{}})"},
    {"a sequence", "{\"a\":1}\n\n[2.0]\r\n\"x\"", "{\"a\":1}\r\n[2]\r\n\"x\""},
    {"a scalar root", "1.50", "1.5"},
};

TEST(IndexedText, WritesWhatTheLibraryWritesInUtf8) {
  SetActiveCodePage(CodePage::kUtf8);
  for (const WriterCase& c : kUtf8Cases) {
    const auto index = IndexOf(c.text);
    const auto document = TJSONDocument::Parse(c.text);
    EXPECT_EQ(document->AsText(), c.compact) << c.what;
    EXPECT_EQ(IndexedCompact(*index), c.compact) << c.what;
    EXPECT_EQ(WriterDisagreement(*index, *document), "") << c.what;
  }
}

// Numbers below n from a seeded generator, for texts that are the same on
// every run.
class RandomBelow {
 public:
  explicit RandomBelow(unsigned seed) : random_(seed) {}
  int operator()(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

 private:
  std::mt19937 random_;
};

// Fractions copied as they stand are exactly those the writer writes so:
// random digits, points and leading zeros around the 15-digit and 0.0001
// limits.
TEST(IndexedText, CopiesOnlyTheFractionsTheWriterWritesAsTheyStand) {
  RandomBelow below(1217);
  std::string text = "[";
  for (int i = 0; i < 20000; ++i) {
    if (i > 0) text += ',';
    if (below(2) == 0) text += '-';
    const int whole = below(3) == 0 ? 0 : 1 + below(17);
    text += whole == 0 ? "0" : std::to_string(1 + below(9));
    for (int d = 1; d < whole; ++d) text += static_cast<char>('0' + below(10));
    text += '.';
    for (int zeros = whole == 0 ? below(6) : 0; zeros > 0; --zeros) text += '0';
    for (int d = 1 + below(17); d > 0; --d) text += static_cast<char>('0' + below(10));
  }
  text += "]";
  const auto index = IndexOf(text);
  const std::string expected = TJSONDocument::Parse(text)->AsText();
  const std::string written = IndexedCompact(*index);
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t at = 0; at < written.size(); ++at) {
    ASSERT_EQ(written[at], expected[at])
        << "at " << at << ": " << written.substr(at > 30 ? at - 30 : 0, 60);
  }
}

// Numbers with an exponent are read without a parse of their own: random
// mantissas and exponents, some landing on integers in and past 32 bits.
TEST(IndexedText, WritesNumbersWithExponentsAsTheParseDoes) {
  RandomBelow below(1218);
  std::string text = "[";
  for (int i = 0; i < 20000; ++i) {
    if (i > 0) text += ',';
    if (below(2) == 0) text += '-';
    text += std::to_string(below(3) == 0 ? below(10) : 1 + below(999999));
    if (below(2) == 0) {
      text += '.';
      for (int d = 1 + below(18); d > 0; --d) text += static_cast<char>('0' + below(10));
    }
    text += below(2) == 0 ? 'e' : 'E';
    if (below(3) == 0) text += below(2) == 0 ? '+' : '-';
    text += std::to_string(below(25));
  }
  text += "]";
  const auto index = IndexOf(text);
  EXPECT_EQ(IndexedCompact(*index), TJSONDocument::Parse(text)->AsText());
}

// In Windows-1252 an escape becomes the code page's byte (or '?'), and ED is
// a letter, never half a surrogate.
TEST(IndexedText, WritesWhatTheLibraryWritesInWindows1252) {
  const CodePage before = ActiveCodePage();
  SetActiveCodePage(CodePage::kWindows1252);
  const WriterCase cases[] = {
      {"escaped letters", R"(["\u00e9\u20ac\u65e5"])", "[\"\xE9\x80?\"]"},
      {"raw bytes", "[\"\xE9\xED\xA0\x80/\"]", "[\"\xE9\xED\xA0\x80/\"]"},
      {"surrogate pair", R"(["\ud83d\ude00"])", R"(["??"])"},
  };
  for (const WriterCase& c : cases) {
    const auto index = IndexOf(c.text);
    const auto document = TJSONDocument::Parse(c.text);
    EXPECT_EQ(document->AsText(), c.compact) << c.what;
    EXPECT_EQ(IndexedCompact(*index), c.compact) << c.what;
    EXPECT_EQ(WriterDisagreement(*index, *document), "") << c.what;
  }
  SetActiveCodePage(before);
}

// Text already compact is copied sixteen bytes at a time: each thing the
// writer changes is found at every offset from those blocks, also where it
// starts in one block and ends in the next.
TEST(IndexedText, FindsWhatTheWriterChangesInsideALongCompactRun) {
  SetActiveCodePage(CodePage::kUtf8);
  const char* const kChanges[] = {
      "1.0",
      "2.50",
      "1e5",
      "-4E-2",
      "-0",
      "[-0]",
      "123456789012345678901234",
      "\"a</b\"",
      "\"\\/\"",
      "\"\\u00e9\"",
      "\"\\n\"",
      " 7",
      "\"x\\ty\"",
      "\"\xED\xA0\x80\"",
      "\"e1 e-0 1.5\"",
  };
  for (const char* change : kChanges) {
    for (int shift = 0; shift < 40; ++shift) {
      std::string text =
          "[\"" + std::string(static_cast<std::size_t>(shift), 'p') + "\",1234567890123456789,";
      for (int i = 0; i < 6; ++i) text += "{\"key\":[1,-2,\"v\",true]},";
      text += change;
      text += ",\"tail\",[4,5,6,7,8,9],{\"k\":\"" + std::string(40, 'q') + "\"}]";
      const auto index = IndexOf(text);
      ASSERT_NE(index, nullptr) << text;
      EXPECT_EQ(IndexedCompact(*index), TJSONDocument::Parse(text)->AsText()) << text;
    }
  }
}

TEST(IndexedText, LaysOutTheIndentedTextAsTheLibraryDoes) {
  const std::string text =
      R"({"one":[1],"two":[1,{"a":{}}],"empty":[ ],"deep":{"k":{"l":[true,null]}}})";
  const auto index = IndexOf(text);
  const std::string expected =
      "{\r\n"
      "  \"one\": [1],\r\n"
      "  \"two\": [\r\n"
      "    1,\r\n"
      "    {\"a\": {}}\r\n"
      "  ],\r\n"
      "  \"empty\": [],\r\n"
      "  \"deep\": {\"k\": {\"l\": [\r\n"
      "    true,\r\n"
      "    null\r\n"
      "  ]}}\r\n"
      "}";
  EXPECT_EQ(WrittenText([&](const TextSink& sink) {
              return WriteIndexedIndentedText(*index, index->Root(), 2, sink);
            }),
            expected);
  EXPECT_EQ(TJSONDocument::Parse(text)->AsIndentedText(2), expected);
}

TEST(IndexedText, NestsDeeperThanTheStack) {
  constexpr std::size_t kDepth = 200000;
  const std::string text = std::string(kDepth, '[') + "1.0, 2" + std::string(kDepth, ']');
  const auto index = IndexOf(text);
  const auto document = TJSONDocument::Parse(text);
  // Compared as booleans: a failure would print the whole text.
  EXPECT_TRUE(IndexedCompact(*index) == document->AsText());
  EXPECT_TRUE(WrittenText([&](const TextSink& sink) {
                return WriteIndexedIndentedText(*index, index->Root(), 1, sink);
              }) == document->AsIndentedText(1));
}

// A large text comes in bounded pieces, also where it is copied as it stands,
// and a sink that says stop stops the writing.
TEST(IndexedText, WritesInBoundedPiecesUntilTheSinkStops) {
  // Half of it copied as it stands, half written number by number.
  std::string text = "[";
  for (int i = 0; i < 100000; ++i) text += "\"item\"," + std::to_string(i) + ",";
  for (int i = 0; i < 100000; ++i) text += "2.50,";
  text.back() = ']';
  const auto index = IndexOf(text);
  std::vector<std::size_t> sizes;
  std::string joined;
  EXPECT_TRUE(WriteIndexedCompactText(*index, index->Root(), [&](std::string_view piece) {
    sizes.push_back(piece.size());
    joined += piece;
    return true;
  }));
  EXPECT_TRUE(joined == TJSONDocument::Parse(text)->AsText());
  EXPECT_GT(sizes.size(), 10u);
  for (const std::size_t size : sizes) EXPECT_LE(size, std::size_t{1} << 17);

  int calls = 0;
  EXPECT_FALSE(WriteIndexedCompactText(*index, index->Root(), [&](std::string_view) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
  calls = 0;
  EXPECT_FALSE(WriteIndexedIndentedText(*index, index->Root(), 2, [&](std::string_view) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ujson
