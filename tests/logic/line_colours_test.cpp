// Colours of a part of a line agree with the whole line coloured at once, for
// lines long enough to be coloured from kept checkpoints, and a source text's
// lines start in the state the lines above leave.
#include <QTest>
#include <string>
#include <vector>

#include "colour/line_colours.h"
#include "logic_test_support.h"

using vantory::ColourLine;
using vantory::LineColours;
using vantory::LineState;
using vantory::SyntaxDialect;
using vantory::SyntaxSpan;

namespace {

// The whole line's spans cut to [from, to).
std::vector<SyntaxSpan> WholeCut(const std::string& line, LineState start, SyntaxDialect dialect,
                                 std::size_t from, std::size_t to) {
  std::vector<SyntaxSpan> cut;
  for (const SyntaxSpan& span : ColourLine(line, start, dialect).spans) {
    const std::size_t begin = std::max(span.start, from);
    const std::size_t end = std::min(span.start + span.length, to);
    if (end > begin) cut.push_back({begin, end - begin, span.kind});
  }
  return cut;
}

std::string Repeat(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

QByteArray Joined(std::initializer_list<std::string_view> pieces) {
  QByteArray text;
  for (std::string_view piece : pieces)
    text.append(piece.data(), static_cast<qsizetype>(piece.size()));
  return text;
}

}  // namespace

class LineColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void partsOfLongLinesMatchTheWholeLine_data() {
    QTest::addColumn<bool>("lenient");
    QTest::addColumn<QByteArray>("line");
    const std::size_t kLong = 300'000;  // far past the size coloured whole
    QTest::newRow("one long string value, escaped quotes inside")
        << false << Joined({"{\"key\": \"", Repeat("ab\\\"c[1], ", kLong), "\", \"n\": 1}"});
    QTest::newRow("a compact document on one line")
        << false
        << Joined({"[",
                   Repeat("{\"id\": 12345, \"ok\": true, \"s\": \"x:y\", \"z\": null}, ", kLong),
                   "0]"});
    QTest::newRow("lenient: comments, single quotes and bare words")
        << true
        << Joined({Repeat("{a: 'it''s', /* c */ b = 0x1F; 'k' => TRUE} ", kLong), "// the rest"});
    QTest::newRow("lenient: a long block comment")
        << true << Joined({"[1, /*", Repeat("* / x", kLong), "*/ 2]"});
  }
  void partsOfLongLinesMatchTheWholeLine() {
    QFETCH(bool, lenient);
    QFETCH(QByteArray, line);
    const std::string text = line.toStdString();
    const SyntaxDialect dialect = lenient ? SyntaxDialect::kLenient : SyntaxDialect::kStrict;
    LineColours colours(dialect);
    // Rows of 97 bytes at scattered places, in no order, and the line's end.
    const std::size_t starts[] = {150'000,          0,     4'095, 4'096, 123'457, 8'191,
                                  text.size() - 50, 70'001};
    for (std::size_t from : starts) {
      const std::size_t to = std::min(text.size(), from + 97);
      const std::vector<SyntaxSpan> part = colours.Spans(0, text, from, to);
      if (part != WholeCut(text, LineState::kPlain, dialect, from, to))
        QFAIL(qPrintable(QStringLiteral("differs at %1").arg(from)));
    }
  }

  void sourceLinesStartInTheStateAboveLeaves() {
    const std::vector<std::string> lines = {
        "{\"a\": 1, /* a comment", "still comment */ \"b\": 'text \\", "still the string', c: 2}",
        "// to the end \"not a string", "\"d\": 3"};
    LineColours colours(SyntaxDialect::kLenient);
    const auto line_at = [&lines](int64_t index) {
      return std::string_view(lines[static_cast<std::size_t>(index)]);
    };
    LineState state = LineState::kPlain;
    // Asked last line first, so that the states above are found on the way.
    std::vector<std::vector<SyntaxSpan>> expected;
    for (const std::string& line : lines) {
      expected.push_back(WholeCut(line, state, SyntaxDialect::kLenient, 0, line.size()));
      state = ColourLine(line, state, SyntaxDialect::kLenient).next;
    }
    for (int64_t index = static_cast<int64_t>(lines.size()) - 1; index >= 0; --index) {
      const std::string& line = lines[static_cast<std::size_t>(index)];
      QVERIFY(colours.Spans(index, line, 0, line.size(), line_at) ==
              expected[static_cast<std::size_t>(index)]);
    }
  }
};

VANTORY_TEST_MAIN(LineColoursTest)
#include "line_colours_test.moc"
