// Colouring of lines: the kinds of strict and lenient tokens, and what a line
// carries to the next.
#include <QTest>
#include <string>

#include "colour/syntax_spans.h"
#include "logic_test_support.h"

using vantory::ColourLine;
using vantory::LineState;
using vantory::SyntaxDialect;
using vantory::SyntaxKind;

namespace {

char KindLetter(SyntaxKind kind) {
  switch (kind) {
    case SyntaxKind::kKey:
      return 'k';
    case SyntaxKind::kString:
      return 's';
    case SyntaxKind::kNumber:
      return 'n';
    case SyntaxKind::kKeyword:
      return 'w';
    case SyntaxKind::kPunctuation:
      return 'p';
    case SyntaxKind::kComment:
      return 'c';
    case SyntaxKind::kLenient:
      return 'l';
  }
  return '?';
}

// Each span as its kind's letter and its text in angle brackets, lines joined by
// " | ": the text is coloured line after line, carrying the state.
QString Coloured(const QString& text, SyntaxDialect dialect) {
  QStringList written;
  LineState state = LineState::kPlain;
  for (const QString& line_text : text.split(QLatin1Char('\n'))) {
    const std::string line = line_text.toStdString();
    const vantory::ColouredLine coloured = ColourLine(line, state, dialect);
    QStringList spans;
    std::size_t end = 0;
    for (const vantory::SyntaxSpan& span : coloured.spans) {
      if (span.start < end || span.length == 0 || span.start + span.length > line.size())
        return QStringLiteral("bad span at %1").arg(span.start);
      end = span.start + span.length;
      spans << QStringLiteral("%1<%2>").arg(
          QString(QLatin1Char(KindLetter(span.kind))),
          QString::fromStdString(line.substr(span.start, span.length)));
    }
    written << spans.join(QLatin1Char(' '));
    state = coloured.next;
  }
  return written.join(QLatin1String(" | "));
}

void AddTokenKindsRows() {
  QTest::addColumn<bool>("lenient");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("spans");
  QTest::newRow("strict member and scalars")
      << false << R"(  "a": [1, -2.5e3, true, null],)"
      << R"(k<"a"> p<:> p<[> n<1> p<,> n<-2.5e3> p<,> w<true> p<,> w<null> p<]> p<,>)";
  QTest::newRow("blanks before the colon still make a key") << false << R"("a b"   : "v")"
                                                            << R"(k<"a b"> p<:> s<"v">)";
  QTest::newRow("brackets, escaped quotes and comment marks inside strings")
      << true << "\"[{x}]\" \"a\\\"b:\" \"# // /* x */\" \"\\\\\""
      << "s<\"[{x}]\"> s<\"a\\\"b:\"> s<\"# // /* x */\"> s<\"\\\\\">";
  QTest::newRow("a string value followed by a colon in the next member")
      << false << R"({"k": "v", "k2": 0})"
      << R"(p<{> k<"k"> p<:> s<"v"> p<,> k<"k2"> p<:> n<0> p<}>)";
  QTest::newRow("strict text has no comments or single quotes") << false << "# 'x'"
                                                                << "l<'x'>";
  QTest::newRow("strict keywords are lower case only") << false << "True"
                                                       << "l<True>";
  QTest::newRow("a non-ASCII string counts bytes") << false << "\"\xC3\xA9t\xC3\xA9\": 1"
                                                   << "k<\"\xC3\xA9t\xC3\xA9\"> p<:> n<1>";
  QTest::newRow("unterminated string runs to the end of the line") << false << "\"abc, 1\n2"
                                                                   << R"(s<"abc, 1> | n<2>)";
  QTest::newRow("lenient line comments") << true << "1 # one\n2 // two\n\"#\" 3"
                                         << "n<1> c<# one> | n<2> c<// two> | s<\"#\"> n<3>";
  QTest::newRow("block comment across lines")
      << true << "1 /* a\n\"b\" {\nc */ 2 /* d */ 3"
      << "n<1> c</* a> | c<\"b\" {> | c<c */> n<2> c</* d */> n<3>";
  QTest::newRow("\"/*/\" does not close its own comment") << true << "/*/ 1\n*/ 2"
                                                          << "c</*/ 1> | c<*/> n<2>";
  QTest::newRow("lenient forms")
      << true << "{name = 'Bob' ; 'a b' => bare word, x: TRUE, n: 0x1F, m: 12abc}"
      << "p<{> k<name> p<=> l<'Bob'> p<;> k<'a b'> p<=>> l<bare word> p<,> k<x> p<:> "
         "w<TRUE> p<,> k<n> p<:> n<0x1F> p<,> k<m> p<:> l<12abc> p<}>";
  QTest::newRow("a bare word keeps its inner blanks, not its trailing ones")
      << true << "[a b , c]"
      << "p<[> l<a b> p<,> l<c> p<]>";
  QTest::newRow("a backslash at the end carries the string over")
      << true << "\"a\\\nb\": 1\n'c\\\nd'"
      << "s<\"a\\> | k<b\"> p<:> n<1> | l<'c\\> | l<d'>";
  QTest::newRow("a key whose colon is on the next line is a string") << true << "\"k\"\n: 1"
                                                                     << "s<\"k\"> | p<:> n<1>";
  QTest::newRow("stray slash and backslash stay plain") << true << "/ \\ 1"
                                                        << "n<1>";
}

}  // namespace

class SyntaxSpansTest : public QObject {
  Q_OBJECT

 private slots:
  void tokenKinds_data() { AddTokenKindsRows(); }
  void tokenKinds() {
    QFETCH(bool, lenient);
    QFETCH(QString, text);
    QFETCH(QString, spans);
    QCOMPARE(Coloured(text, lenient ? SyntaxDialect::kLenient : SyntaxDialect::kStrict), spans);
  }

  void statesLeftOpen() {
    QCOMPARE(ColourLine("/* open", LineState::kPlain, SyntaxDialect::kLenient).next,
             LineState::kBlockComment);
    QCOMPARE(ColourLine("still */", LineState::kBlockComment, SyntaxDialect::kLenient).next,
             LineState::kPlain);
    QCOMPARE(ColourLine("'a\\", LineState::kPlain, SyntaxDialect::kLenient).next,
             LineState::kSingleQuoted);
    QCOMPARE(ColourLine("\"a", LineState::kPlain, SyntaxDialect::kLenient).next, LineState::kPlain);
  }
};

VANTORY_TEST_MAIN(SyntaxSpansTest)
#include "syntax_spans_test.moc"
