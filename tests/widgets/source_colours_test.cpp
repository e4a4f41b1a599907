// The source window's colours: only the memo's blocks in sight are coloured,
// a comment opened far above colours the lines in sight, an edit recolours,
// and the error mark keeps its colour under the text.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <memory>

#include "colour/syntax_palette.h"
#include "source_window/memo_colours.h"
#include "widget_test_fixture.h"

using vantory::SyntaxPalette;

namespace {

// The foreground of the format that covers column in block, or an invalid colour.
QColor ColourAt(const QTextBlock& block, int column) {
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (column >= range.start && column < range.start + range.length)
      return range.format.foreground().color();
  return {};
}

// Paints the memo at once, so that its blocks in sight are coloured.
void Paint(QPlainTextEdit& memo) { memo.viewport()->repaint(); }

}  // namespace

class SourceColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheBlocksInSightAreColouredWithStateFromAbove() {
    QPlainTextEdit memo;
    new vantory::MemoColours(memo);
    memo.resize(500, 300);
    QString text = QStringLiteral("[1, /* a comment that goes on\n");
    for (int i = 0; i < 20'000; ++i) text += QStringLiteral("\"still in it\": %1,\n").arg(i);
    text += QStringLiteral("*/ {\"key\": 'single'}");
    memo.setPlainText(text);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    Paint(memo);
    const SyntaxPalette& light = SyntaxPalette::Light();
    QTextDocument& document = *memo.document();
    QCOMPARE(ColourAt(document.firstBlock(), 0), light.punctuation);
    QCOMPARE(ColourAt(document.findBlockByNumber(1), 1), light.comment);
    QVERIFY(document.findBlockByNumber(10'000).layout()->formats().isEmpty());

    memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
    Paint(memo);
    const QTextBlock last = document.lastBlock();
    QCOMPARE(ColourAt(last, 0), light.comment);
    QCOMPARE(ColourAt(last, 5), light.key);
    QCOMPARE(ColourAt(last, 13), light.lenient);
    QVERIFY(document.findBlockByNumber(10'000).layout()->formats().isEmpty());

    // Closing the comment on the first line changes the colours below it.
    QTextCursor cursor(document.firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" */"));
    Paint(memo);
    // The stray "*" is a bare word now, and "{" punctuation.
    QCOMPARE(ColourAt(document.lastBlock(), 0), light.lenient);
    QCOMPARE(ColourAt(document.lastBlock(), 3), light.punctuation);
  }

  void anErrorIsMarkedInTheMarkColour() {
    std::unique_ptr<vantory::TfrmMain> main;
    vantory::TfrmSource* source = vantory::testing::CreateWindows(main);
    vantory::testing::RecordedBoxes boxes;
    source->Json->setPlainText(QStringLiteral("{\"a\": 1 \"b\": 2}"));
    source->show();
    source->PngSpeedButton3->click();  // Format finds the fault and marks it
    QTRY_COMPARE(source->Json->extraSelections().size(), 1);
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    const QList<QTextEdit::ExtraSelection> marks = source->Json->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].format.background().color(), SyntaxPalette::Light().error_mark);
  }
};

VANTORY_TEST_MAIN(SourceColoursTest)
#include "source_colours_test.moc"
