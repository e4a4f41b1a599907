// The text pane's lines made from the document: the same bytes as the
// library's indented writer, for every shape of document.
#include <ujson/ujson.h>

#include <QCoreApplication>
#include <QTest>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lines/indented_lines.h"
#include "logic_test_support.h"

namespace vantory {
namespace {

std::unique_ptr<ujson::TJSONDocument> Parse(const std::string& text) {
  return ujson::TJSONDocument::Parse(text);
}

// Every line through Line(i), joined by CR LF.
std::string JoinedLines(const IndentedLines& lines) {
  std::string text;
  for (int64_t i = 0; i < lines.LineCount(); ++i) {
    // A separator goes before every line but the first, so no CR LF trails the last line, as in
    // the library's indented text.
    if (i > 0) text += "\r\n";
    text += lines.Line(i);
  }
  return text;
}

// Collects every chunk WriteLines hands to the sink for lines [first, first + count); the sink
// returns true each time to ask for the rest, since chunksAndStop shows a false return ends the
// writing.
std::string Written(const IndentedLines& lines, int64_t first, int64_t count) {
  std::string text;
  lines.WriteLines(first, count, [&text](std::string_view chunk) {
    text.append(chunk);
    return true;
  });
  return text;
}

// Counts CR LF separators plus one, so a text with none, even an empty one, is one line: "[\r\n
// 1\r\n]" has two separators and gives 3.
int64_t LinesIn(const std::string& text) {
  int64_t lines = 1;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  return lines;
}

// The library's lines [first, first + count) of text, joined by CR LF.
std::string LibraryLines(const std::string& text, int64_t first, int64_t count) {
  std::size_t begin = 0;
  // Skips the first lines by jumping past each separator's two bytes; randomRanges keeps first
  // below the line count, so a search here always finds one.
  for (int64_t i = 0; i < first; ++i) begin = text.find("\r\n", begin) + 2;
  std::size_t end = begin;
  for (int64_t i = 0; i < count && end != std::string::npos; ++i) {
    // The first search starts at begin itself, later ones past the separator just found; when the
    // text runs out the rest is taken. For "a\r\nb\r\nc" with first 1 and count 5, begin is 3, the
    // searches give 4 then npos, and the result is "b\r\nc".
    end = text.find("\r\n", i == 0 ? end : end + 2);
  }
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A random value: containers of every size, long and short strings, escapes,
// numbers of both kinds, absent items, and now and then a wide container.
class DocumentMaker {
 public:
  // A seeded generator makes each seed yield the same document on every run, so the seed that
  // randomDocuments logs on failure reproduces it.
  explicit DocumentMaker(uint32_t seed) : random_(seed) {}

  std::string Value(int depth) {
    // Past depth 5 only picks 0 to 5, all scalars, so nesting ends; shallower, picks 6 and 7 give
    // arrays and 8 and 9 objects.
    const int pick = Below(depth > 5 ? 6 : 10);
    switch (pick) {
      case 0:
        // Gives integers from -1000 to 999.
        return std::to_string(Below(2000) - 1000);
      case 1:
        // The index runs 0 to 5, one for each entry of Numbers.
        return Numbers()[static_cast<std::size_t>(Below(6))];
      case 2:
        return Below(2) ? "true" : "null";
      case 3:
        return Text();
      case 4:
      case 5:
        return Below(3) ? Text() : "false";
      case 6:
      case 7:
        return Container(depth, '[', ']', false);
      default:
        return Container(depth, '{', '}', true);
    }
  }

 private:
  static const std::vector<std::string>& Numbers() {
    static const std::vector<std::string> kNumbers = {
        "2.5E-7", "-0.125", "2.0", "12345678901234567890", "0x1F", "-65.61361699999998"};
    return kNumbers;
  }

  // Takes the 32-bit draw modulo n, so n must be positive and the result lies in [0, n).
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

  std::string Text() {
    // The pieces are already JSON escapes (backslashes doubled for C++), plain words, digits and
    // raw non-ASCII bytes, so any mix of them is a valid string body.
    static const std::vector<std::string> kPieces = {
        "a",    "Key", " ",       "\\n",      "\\r\\n",  "\\t",       "\\\"",
        "\\\\", "</",  "\\u0001", "\xC3\xA9", "\\u20AC", "0123456789"};
    std::string text = "\"";
    // One string in five gets 300 pieces; the rest get 0 to 5, so empty strings occur too.
    const int pieces = Below(5) == 0 ? 300 : Below(6);
    for (int i = 0; i < pieces; ++i) text += kPieces[static_cast<std::size_t>(Below(13))];
    return text + "\"";
  }

  std::string Container(int depth, char open, char close, bool object) {
    const int size_pick = Below(20);
    const bool wide = size_pick == 0 && depth < 2;
    // A wide container comes only from pick 0 at depth 0 or 1 and holds 100 to 199 members;
    // otherwise picks below 6 give 0 or 1 member and the rest 0 to 3.
    const int count = wide ? 100 + Below(100) : size_pick < 6 ? Below(2) : Below(4);
    std::string text(1, open);
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ',';
      if (object) text += Text() + ':';
      // Skipping the value after the comma leaves text such as "[,]", which the layout rows show
      // written as null.
      if (!object && Below(25) == 0) continue;  // an absent item
      text += Value(depth + 1);
    }
    return text + close;
  }

  std::mt19937 random_;
};

}  // namespace

class IndentedLinesTest : public QObject {
  Q_OBJECT

 private:
  // All lines, one by one and through the writer, against the library's text.
  static void CompareWithLibrary(const std::string& json) {
    const auto document = Parse(json);
    // The library's indented writer with a step of 2 is the reference that every line is checked
    // against.
    const std::string expected = document->AsIndentedText(2);
    IndentedLineIndex index;
    const IndentedLines lines(*document, index);
    // The count is compared before the texts, so a wrong count shows plainly rather than as a long
    // text difference.
    QCOMPARE(lines.LineCount(), LinesIn(expected));
    QCOMPARE(JoinedLines(lines), expected);
    QCOMPARE(Written(lines, 0, lines.LineCount()), expected);
  }

 private slots:
  void layoutOfEveryShape_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("members of every kind")
        << R"({"a":"x","b":["y",2],"c":{"d":1,"e":2.5},"f":true,"g":null,"h":{},"i":[]})"
        << "{\n  \"a\": \"x\",\n  \"b\": [\n    \"y\",\n    2\n  ],\n  \"c\": {\n    \"d\": 1,\n"
           "    \"e\": 2.5\n  },\n  \"f\": true,\n  \"g\": null,\n  \"h\": {},\n  \"i\": []\n}";
    // A container with a single member keeps that member on its own opening line, and the rows
    // below show the same for one item and for chains of them.
    QTest::newRow("one member on one line") << R"({"a":{"b":[1]}})"
                                            << R"({"a": {"b": [1]}})";
    QTest::newRow("one member holding two") << R"({"a":{"b":1,"c":2}})"
                                            << "{\"a\": {\n  \"b\": 1,\n  \"c\": 2\n}}";
    QTest::newRow("objects in an array")
        << R"({"a":[{"b":1},{"c":2,"d":[]}],"e":0})"
        << "{\n  \"a\": [\n    {\"b\": 1},\n    {\n      \"c\": 2,\n      \"d\": []\n    }\n"
           "  ],\n  \"e\": 0\n}";
    QTest::newRow("one item holding an object")
        << R"({"a":[{"b":1,"c":2}],"d":3})"
        << "{\n  \"a\": [{\n    \"b\": 1,\n    \"c\": 2\n  }],\n  \"d\": 3\n}";
    QTest::newRow("arrays in an array, an absent item")
        << R"({"a":[[1,2],[,]]})"
        << "{\"a\": [\n  [\n    1,\n    2\n  ],\n  [null]\n]}";
    QTest::newRow("scalar at the top") << "\"x\\ny\""
                                       << R"("x\ny")";
    QTest::newRow("empty array at the top") << "[]"
                                            << "[]";
    QTest::newRow("one-item chain") << "[[[[1,2]]]]"
                                    << "[[[[\n  1,\n  2\n]]]]";
    QTest::newRow("sequence of scalars") << "1\n\"a\"\nnull"
                                         << "1\n\"a\"\nnull";
    QTest::newRow("sequence of containers") << "{\"a\":[1,2]}\n[]\n{\"b\":{}}"
                                            << "{\"a\": [\n  1,\n  2\n]}\n[]\n{\"b\": {}}";
    QTest::newRow("sequence of two-member values") << "[1,2]\n[3,4]"
                                                   << "[\n  1,\n  2\n]\n[\n  3,\n  4\n]";
  }

  void layoutOfEveryShape() {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const auto document = Parse(json.toStdString());
    IndentedLineIndex index;
    const IndentedLines lines(*document, index);
    const std::string text = expected.toStdString();
    std::string crlf;
    // Each LF becomes CR LF; other bytes are copied as they are.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    QCOMPARE(JoinedLines(lines), crlf);
    QCOMPARE(Written(lines, 0, lines.LineCount()), crlf);
    // Checks the table itself against the library, so a wrong expected row cannot pass merely by
    // agreeing with the lines.
    QCOMPARE(document->AsIndentedText(2), crlf);
  }

  void lastLinesAndRanges() {
    const auto document = Parse(R"({"a":[{"b":1,"c":2}],"d":[3,[4,5]]})");
    IndentedLineIndex index;
    const IndentedLines lines(*document, index);
    // The 13 lines run from "{" through "  \"a\": [{", "b", "c", "  }],", "  \"d\": [", 3, "[", 4,
    // 5, "    ]", "  ]" to "}".
    QCOMPARE(lines.LineCount(), int64_t{13});
    QCOMPARE(lines.Line(12), std::string("}"));
    QCOMPARE(lines.Line(11), std::string("  ]"));
    QCOMPARE(lines.Line(10), std::string("    ]"));
    QCOMPARE(lines.Line(1), std::string("  \"a\": [{"));
    QCOMPARE(Written(lines, 4, 3), std::string("  }],\r\n  \"d\": [\r\n    3,"));
    // A count running past the end stops at the last line; a first equal to the line count writes
    // nothing, and Line there gives an empty string.
    QCOMPARE(Written(lines, 11, 50), std::string("  ]\r\n}"));
    QCOMPARE(Written(lines, 13, 1), std::string());
    QCOMPARE(lines.Line(13), std::string());
  }

  void nodesBelowTheRootShareTheIndex() {
    const auto document = Parse(R"({"a":{"b":[1,{"c":2,"d":3}],"e":4},"f":5})");
    IndentedLineIndex index;
    // Counting the root first fills the index; the inner value then reuses it and still lays out
    // from indent zero, as if it were the whole document.
    QCOMPARE(IndentedLines(*document, index).LineCount(), int64_t{13});
    const auto& root = static_cast<const ujson::TJSONObject&>(document->Root());
    const IndentedLines inner(root.ValueAt(0), index);
    QCOMPARE(
        JoinedLines(inner),
        std::string("{\r\n  \"b\": [\r\n    1,\r\n    {\r\n      \"c\": 2,\r\n      \"d\": 3\r\n"
                    "    }\r\n  ],\r\n  \"e\": 4\r\n}"));
  }

  void otherSteps() {
    const auto document = Parse(R"({"a":[1,{"b":2,"c":[]}],"d":"x"})");
    const auto& root = static_cast<const ujson::TJSONObject&>(document->Root());
    IndentedLineIndex index;
    // Each step is checked only against the library's own text with the same step.
    for (const int32_t step : {0, 4, -1}) {
      QCOMPARE(JoinedLines(IndentedLines(&root, index, step)), root.AsIndentedText(step));
    }
  }

  void wideAndDeepDocuments() {
    std::string wide = "[";
    for (int i = 0; i < 5000; ++i) {
      wide += i > 0 ? "," : "";
      // Every seventh item is an object, other multiples of five an array holding an empty array,
      // and the rest numbers, giving 5000 items of mixed line counts.
      wide += i % 7 == 0 ? R"({"k":[1,2],"s":"v"})" : i % 5 == 0 ? "[[]]" : std::to_string(i);
    }
    CompareWithLibrary(wide + "]");
    std::string deep;
    for (int i = 0; i < 3000; ++i) deep += i % 2 ? "{\"k\":" : "[0,";
    deep += "1";
    // Closers go in reverse order with the same parity test, so each "[0," opened above is matched
    // by "]" and each "{\"k\":" by "}".
    for (int i = 2999; i >= 0; --i) deep += i % 2 ? "}" : "]";
    CompareWithLibrary(deep);
  }

  void randomDocuments() {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      DocumentMaker maker(seed);
      std::string json = maker.Value(0);
      // Every fourth seed appends two more values after newlines, making a sequence of three top
      // values.
      if (seed % 4 == 0) {  // a sequence
        json.append("\n").append(maker.Value(0)).append("\n").append(maker.Value(0));
      }
      CompareWithLibrary(json);
      if (QTest::currentTestFailed()) qWarning("seed %u: %s", seed, json.c_str());
      // Stops at the first failure so that one bad seed logs once, rather than many failures
      // following it.
      if (QTest::currentTestFailed()) return;
    }
  }

  void randomRanges() {
    DocumentMaker maker(77);
    std::string json = "[";
    for (int i = 0; i < 400; ++i) json.append(i > 0 ? "," : "").append(maker.Value(1));
    const auto document = Parse(json + "]");
    const std::string expected = document->AsIndentedText(2);
    IndentedLineIndex index;
    const IndentedLines lines(*document, index);
    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i) {
      // first stays below the line count, while count, 1 to 3000, may run past the end, which
      // LibraryLines clamps the same way.
      const auto first = static_cast<int64_t>(random() % static_cast<uint64_t>(lines.LineCount()));
      const auto count = static_cast<int64_t>(1 + random() % 3000);
      QCOMPARE(Written(lines, first, count), LibraryLines(expected, first, count));
    }
  }

  void keepsLittleForLargeDocuments() {
    std::string json = "{\"list\":[";
    for (int i = 0; i < 200000; ++i) {
      json.append(i > 0 ? ",{\"n\":" : "{\"n\":")
          .append(std::to_string(i))
          .append(",\"s\":\"text\"}");
    }
    const auto document = Parse(json + "]}");
    IndentedLineIndex index;
    const IndentedLines lines(*document, index);
    // Each of the 200000 objects takes 4 lines; the root's single member keeps "list" on the
    // opening line, adding only that line and the closing "]}".
    QCOMPARE(lines.LineCount(), int64_t{200000 * 4 + 2});
    QCOMPARE(lines.Line(lines.LineCount() - 1), std::string("]}"));
    QCOMPARE(lines.Line(lines.LineCount() - 2), std::string("  }"));
    QCOMPARE(lines.Line(400001), std::string("  {"));
    QCOMPARE(lines.Line(400003), std::string("    \"s\": \"text\""));
    // Though every small object was laid out, the index keeps at most two entries.
    QVERIFY(index.KeptCount() <= 2);
  }

  void preparedAheadOrStopped() {
    std::string json = "[[";
    for (int i = 0; i < 1500000; ++i) json.append(i > 0 ? ",7" : "7");
    const auto document = Parse(json.append("],[1,2]]"));
    IndentedLineIndex index;
    int asks = 0;
    // The callback returns false on its first call, since ++asks < 1 fails, so Prepare reports a
    // stop after one ask and keeps nothing.
    QVERIFY(!index.Prepare(&document->Root(), [&asks] { return ++asks < 1; }));
    QCOMPARE(asks, 1);
    QCOMPARE(index.KeptCount(), std::size_t{0});
    QVERIFY(index.Prepare(&document->Root(), [] { return true; }));
    QCOMPARE(index.KeptCount(), std::size_t{2});
    const IndentedLines lines(*document, index);
    // Two opening lines, 1500000 items, then "  ],", "  [", "    1,", "    2", "  ]" and "]":
    // 1500008 lines.
    QCOMPARE(lines.LineCount(), int64_t{1500000 + 2 + 4 + 2});
    QCOMPARE(Written(lines, 1500001, 4), std::string("    7\r\n  ],\r\n  [\r\n    1,"));
  }

  void chunksAndStop() {
    std::string json = "[";
    for (int i = 0; i < 50000; ++i) json.append(i > 0 ? "," : "").append(std::to_string(i));
    const auto document = Parse(json + "]");
    IndentedLineIndex index;
    const IndentedLines lines(*document, index);
    std::size_t chunks = 0;
    std::size_t largest = 0;
    std::string text;
    QVERIFY(lines.WriteLines(0, lines.LineCount(), [&](std::string_view chunk) {
      ++chunks;
      largest = std::max(largest, chunk.size());
      text.append(chunk);
      return true;
    }));
    QCOMPARE(text, document->AsIndentedText(2));
    QVERIFY(chunks > 1);
    // The text is handed over in more than one chunk, none reaching twice kChunkBytes.
    QVERIFY(largest < 2 * IndentedLines::kChunkBytes);
    int calls = 0;
    QVERIFY(!lines.WriteLines(0, lines.LineCount(), [&calls](std::string_view) {
      ++calls;
      return false;
    }));
    // A sink returning false makes WriteLines return false after exactly one call.
    QCOMPARE(calls, 1);
  }

  void utf8WhateverTheCodePage() {
    // The page is set before parsing, so the single-byte input is read in it; WriteUtf8Lines still
    // writes UTF-8, with multibyte sequences in place of those bytes.
    ujson::SetActiveCodePage(ujson::CodePage::kWindows1252);
    const auto document = Parse("[\"caf\xE9\",\"\x80\"]");
    IndentedLineIndex index;
    const IndentedLines lines(*document, index);
    std::string utf8;
    QVERIFY(lines.WriteUtf8Lines(0, 10, [&utf8](std::string_view chunk) {
      utf8.append(chunk);
      return true;
    }));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the page set for later tests.
    ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
    QCOMPARE(utf8, std::string("[\r\n  \"caf\xC3\xA9\",\r\n  \"\xE2\x82\xAC\"\r\n]"));
  }
};

}  // namespace vantory

VANTORY_TEST_MAIN(vantory::IndentedLinesTest)
#include "indented_lines_test.moc"
