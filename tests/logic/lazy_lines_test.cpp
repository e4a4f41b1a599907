// A node's lines made on demand: a line near the top walks only what lies
// before it, the count goes on in slices, lines it has passed are found from
// the marks it left, and lines past the end are empty.
#include <ujson/ujson.h>

#include <QCoreApplication>
#include <QSize>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lines/indented_lines.h"
#include "logic_test_support.h"
#include "text_pane/text_pane_geometry.h"

namespace vantory {
namespace {

// {"big": [0, 1, ..., items - 1], "after": 1}: items + 5 lines.
std::unique_ptr<ujson::TJSONDocument> BigFirstMember(int items) {
  std::string text = R"({"big": [)";
  for (int i = 0; i < items; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(i);
  }
  return ujson::TJSONDocument::Parse(text + R"(], "after": 1})");
}

const ujson::TZAbstractObject* Big(const ujson::TJSONDocument& document) {
  return static_cast<const ujson::TJSONObject&>(document.Root()).ValueAt(0);
}

// Lines of a text whose lines end in CR LF.
int64_t LinesOf(const std::string& text) {
  return static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back() += c;
    }
  }
  return lines;
}

// Nested objects and arrays, empty ones among them, each item with a series
// long enough that the index keeps its count once a line read has walked it.
std::unique_ptr<ujson::TJSONDocument> NestedDocument(int items) {
  std::string series;
  for (int k = 0; k < 70; ++k) series += (k > 0 ? ", " : "") + std::to_string(k);
  std::string text = R"({"list": [)";
  for (int i = 0; i < items; ++i) {
    if (i > 0) text += ',';
    text += R"({"id": )" + std::to_string(i) + R"(, "tags": ["a", [], {}, [1, [2, {"d": []}]]],)" +
            R"( "series": [)" + series + R"(], "o": {"x": {}, "y": [)" + std::to_string(i % 5) +
            "]}}";
  }
  return ujson::TJSONDocument::Parse(text + R"(], "empty": {}, "last": [[]]})");
}

}  // namespace

class LazyLinesTest : public QObject {
  Q_OBJECT

 private slots:
  void aLineNearTheTopLeavesTheRestUncounted() {
    const auto document = BigFirstMember(200'000);
    IndentedLineIndex index;
    IndentedLines lines(*document, index);
    QCOMPARE(lines.Line(6), std::string("    4,"));
    std::vector<std::string> screen;
    lines.AppendLines(0, 4, 1 << 20, screen);
    QCOMPARE(screen, (std::vector<std::string>{"{", "  \"big\": [", "    0,", "    1,"}));
    QVERIFY(!index.KnownLines(&document->Root()).has_value());
    QVERIFY(!index.KnownLines(Big(*document)).has_value());
    // A lower bound until the count is done: each member a line, and the braces.
    QCOMPARE(lines.LinesSoFar(), int64_t{4});
  }

  void theEndAndPastIt() {
    const auto document = BigFirstMember(200'000);
    IndentedLineIndex index;
    IndentedLines lines(*document, index);
    QCOMPARE(lines.Line(200'002), std::string("  ],"));
    QCOMPARE(lines.Line(200'003), std::string("  \"after\": 1"));
    QCOMPARE(lines.Line(200'004), std::string("}"));
    QCOMPARE(lines.Line(200'005), std::string());
    QCOMPARE(lines.Line(int64_t{1} << 40), std::string());
    std::vector<std::string> last;
    lines.AppendLines(200'003, 10, 1 << 20, last);
    QCOMPARE(last, (std::vector<std::string>{"  \"after\": 1", "}"}));
    const auto scalar = ujson::TJSONDocument::Parse(R"({"s": 1})");
    IndentedLines one_line(*scalar, index);
    QCOMPARE(one_line.Line(0), std::string("{\"s\": 1}"));
    QCOMPARE(one_line.Line(1), std::string());
  }

  void theCountGoesOnInSlices() {
    const auto document = BigFirstMember(200'000);
    IndentedLineIndex index;
    IndentedLines lines(*document, index);
    int slices = 1;
    while (!lines.CountSome(10'000)) ++slices;
    QVERIFY2(slices >= 20, qPrintable(QString::number(slices)));
    QCOMPARE(lines.LinesSoFar(), int64_t{200'005});
    QCOMPARE(lines.LineCount(), int64_t{200'005});
    QVERIFY(index.KnownLines(&document->Root()).has_value());
    // A count broken off for another value starts afresh and is still exact.
    IndentedLineIndex other;
    QVERIFY(!other.CountSome(Big(*document), 1000).has_value());
    QVERIFY(!other.CountSome(&document->Root(), 1000).has_value());
    std::optional<int64_t> count;
    while (!(count = other.CountSome(Big(*document), 50'000))) {
    }
    QCOMPARE(*count, int64_t{200'002});
  }

  // A count finished in slices, with lines read between them as a view reads
  // them between events, equals the line count of the indented text.
  void slicedCountsEqualTheIndentedText_data() {
    QTest::addColumn<int>("slice");
    for (const int slice : {1, 7, 100, 5000})
      QTest::newRow(qPrintable(QString::number(slice))) << slice;
  }
  void slicedCountsEqualTheIndentedText() {
    QFETCH(int, slice);
    const auto document = NestedDocument(300);
    const std::vector<std::string> text = SplitLines(document->AsIndentedText(2));
    const auto expected = static_cast<int64_t>(text.size());
    IndentedLineIndex index;
    IndentedLines lines(*document, index);
    // Lines before the count's point come from the marks it has left so far.
    for (int64_t at = 3; !lines.CountSome(slice); at = (at * 7 + 11) % expected) {
      QCOMPARE(lines.Line(at), text[static_cast<std::size_t>(at)]);
      const int64_t so_far = lines.LinesSoFar() - 1;
      QCOMPARE(lines.Line(so_far), text[static_cast<std::size_t>(so_far)]);
    }
    QCOMPARE(lines.LineCount(), expected);
    // A node below the top, counted in the index shared above and in a fresh one.
    const auto& root = static_cast<const ujson::TJSONObject&>(document->Root());
    const auto* list = root.ValueAt(0)->As<ujson::TJSONArray>();
    const int64_t list_lines = LinesOf(list->AsIndentedText(2));
    IndentedLineIndex fresh;
    for (IndentedLineIndex* counting : {&index, &fresh}) {
      std::optional<int64_t> count;
      while (!(count = counting->CountSome(list, slice))) {
      }
      QCOMPARE(*count, list_lines);
    }
  }

  // Scrolling a screen at a time past what is counted counts on a bounded
  // slice each time, never to the end, and shows the right lines.
  void scrollingDownCountsOnlyALittleAtATime() {
    const auto document = BigFirstMember(300'000);
    IndentedLineIndex index;
    TextPaneGeometry geometry;
    geometry.SetSource(std::make_unique<IndentedLines>(*document, index));
    geometry.SetViewport(QSize(400, 202), 10, 8);  // 20 rows
    geometry.CountSome(20'000);
    int64_t most_learnt = 0;
    while (geometry.TopRow() < 120'000) {
      const int64_t known = geometry.Lines().LineCount();
      geometry.ScrollBy(geometry.VisibleRows());
      most_learnt = std::max(most_learnt, geometry.Lines().LineCount() - known);
      QVERIFY(!geometry.Lines().CountKnown());
      const int64_t item = geometry.TopRow() - 2;  // "{" and "  \"big\": [" come first
      QCOMPARE(geometry.Rows().Row(geometry.TopRow()),
               std::string_view("    " + std::to_string(item) + ","));
    }
    QVERIFY2(most_learnt <= TextPaneGeometry::kCountOnMoveWork + PaneLines::kBatchLines,
             qPrintable(QString::number(most_learnt)));
    // The scroll bar's end is where the count has reached so far.
    geometry.ScrollTo(geometry.ScrollMaximum());
    QVERIFY(!geometry.Lines().CountKnown());
    QVERIFY(!index.KnownLines(Big(*document)).has_value());
    const int64_t last = geometry.TopRow() + geometry.VisibleRows() - 1;
    QCOMPARE(geometry.Rows().Row(last), std::string_view("    " + std::to_string(last - 2) + ","));
    geometry.FinishCount();
    QCOMPARE(geometry.Lines().LineCount(), int64_t{300'005});
  }

  void linesUpToStopsAtTheLimit() {
    const auto document = BigFirstMember(200'000);
    IndentedLineIndex index;
    QCOMPARE(index.LinesUpTo(Big(*document), 10), int64_t{10});
    QVERIFY(!index.KnownLines(Big(*document)).has_value());
    QCOMPARE(index.LinesUpTo(Big(*document), 1'000'000), int64_t{200'002});
  }

  void aBatchStopsAfterTheLineThatPassesItsBytes() {
    const auto document =
        ujson::TJSONDocument::Parse(R"({"a": ")" + std::string(100, 'x') + R"(", "b": ")" +
                                    std::string(100, 'y') + R"(", "c": 1})");
    IndentedLineIndex index;
    const IndentedLines lines(*document, index);
    std::vector<std::string> batch;
    lines.AppendLines(0, 5, 50, batch);
    QCOMPARE(batch.size(), std::size_t{2});  // "{" and the line of "a"
    QCOMPARE(batch[1].size(), std::size_t{110});
  }

  void lowerBoundsOfEveryShape_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<qlonglong>("lines");
    QTest::newRow("empty object") << "{}" << 1LL;
    QTest::newRow("one member down to a wide array") << R"({"a": {"b": [1, 2, 3]}})" << 5LL;
    QTest::newRow("sequence of three") << "{\"a\": 1}\n[2, 3]\n4" << 6LL;
    QTest::newRow("sequence of one") << R"([1, 2])" << 4LL;
  }
  void lowerBoundsOfEveryShape() {
    QFETCH(QString, json);
    QFETCH(qlonglong, lines);
    const auto document = ujson::TJSONDocument::Parse(json.toStdString());
    IndentedLineIndex index;
    IndentedLines source(*document, index);
    QVERIFY(source.LinesSoFar() <= lines);
    QVERIFY(source.LinesSoFar() >= 1);
    while (!source.CountSome(1)) {
    }
    QCOMPARE(source.LineCount(), int64_t{lines});
    QCOMPARE(source.LinesSoFar(), int64_t{lines});
    QCOMPARE(source.Line(lines), std::string());
  }
};

}  // namespace vantory

VANTORY_TEST_MAIN(vantory::LazyLinesTest)
#include "lazy_lines_test.moc"
