// The text pane's rows: long lines cut into fixed rows found without layout,
// a scroll bar that counts wrapped rows, left-to-right JSON lines whatever the
// script of their strings, and LF line ends on the clipboard.
#include <ujson/code_page.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>

#include "app/fonts.h"
#include "text_pane/pane_lines.h"
#include "text_pane/text_lines.h"
#include "text_pane/text_pane_geometry.h"
#include "text_pane/text_rows.h"
#include "text_position_printer.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::PaneLines;
using vantory::TextLines;
using vantory::TextPaneGeometry;
using vantory::TextPosition;
using vantory::TextRows;
using vantory::TextView;

namespace {

std::string HexDigits(std::size_t count) {
  std::string text(count, '0');
  for (std::size_t i = 0; i < count; ++i) text[i] = "0123456789abcdef"[i % 16];
  return text;
}

}  // namespace

class TextPaneRowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
    QGuiApplication::clipboard()->clear();
  }

  void longLinesAreCutIntoFixedRows() {
    PaneLines lines;
    lines.SetSource(std::make_unique<TextLines>("ab\r\nxxxxxxxxyy\r\n\r\nyz"));
    TextRows rows(lines);
    rows.Reindex(4, ujson::CodePage::kUtf8);
    QCOMPARE(rows.RowCount(), int64_t{6});
    struct Row {
      int64_t line;
      const char* text;
      bool last_of_line;
    };
    const Row expected[] = {{0, "ab", true}, {1, "xxxx", false}, {1, "xxxx", false},
                            {1, "yy", true}, {2, "", true},      {3, "yz", true}};
    for (int64_t row = 0; row < 6; ++row) {
      const Row& want = expected[row];
      QCOMPARE(rows.LineOfRow(row), want.line);
      QCOMPARE(QByteArray(rows.Row(row).data(), qsizetype(rows.Row(row).size())),
               QByteArray(want.text));
      QCOMPARE(rows.IsLastRowOfLine(row), want.last_of_line);
    }
    QCOMPARE(rows.FirstRowOf(2), int64_t{4});
    QCOMPARE(rows.RowsOfLine(1), int64_t{3});
    // Byte 4 of line 1 ends the first "xxxx" row and starts the second.
    QCOMPARE(rows.RowOf({1, 4}), int64_t{2});
    QCOMPARE(rows.RowOf({1, 4}, true), int64_t{1});
    QCOMPARE(rows.RowOf({1, 10}), int64_t{3});  // the end of line 1
  }

  void rowsCountCellsAndNeverSplitACharacter_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("starts");  // byte offsets of the rows
    QTest::newRow("two-byte letters take a cell each")
        << QByteArray("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9") << 3 << QList<int>{0, 6};
    QTest::newRow("wide ideographs take two cells")
        << QByteArray("\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD") << 3 << QList<int>{0, 3, 6};
    QTest::newRow("a wide character that no longer fits starts the next row")
        << QByteArray(
               "ab\xF0\x9F\x98\x80"
               "c")
        << 3 << QList<int>{0, 2};
    QTest::newRow("a right-to-left key longer in bytes than the row but not in cells")
        << QByteArray("  \"\xD9\x85\xD9\x81\xD8\xAA\xD8\xA7\xD8\xAD\": 1,") << 16 << QList<int>{0};
  }
  void rowsCountCellsAndNeverSplitACharacter() {
    QFETCH(QByteArray, line);
    QFETCH(int, columns);
    QFETCH(QList<int>, starts);
    PaneLines lines;
    lines.SetSource(std::make_unique<TextLines>("{\r\n" + line.toStdString() + "\r\n}"));
    TextRows rows(lines);
    rows.Reindex(static_cast<size_t>(columns), ujson::CodePage::kUtf8);
    QCOMPARE(rows.RowsOfLine(1), int64_t{starts.size()});
    QCOMPARE(rows.RowCount(), int64_t{starts.size() + 2});
    for (int row = 0; row < starts.size(); ++row) {
      QCOMPARE(rows.RowStart(1 + row), size_t(starts[row]));
      QCOMPARE(rows.RowOf({1, size_t(starts[row])}), int64_t{1 + row});
    }
    QCOMPARE(rows.RowEnd(starts.size()), size_t(line.size()));
    QCOMPARE(rows.LineOfRow(starts.size() + 1), int64_t{2});
  }

  void windows1252TakesACellAByte() {
    PaneLines lines;
    lines.SetSource(std::make_unique<TextLines>("\xE9\xE9\xE9\xE9\xE9\xE9\xE9"));
    TextRows rows(lines);
    rows.Reindex(3, ujson::CodePage::kWindows1252);
    QCOMPARE(rows.RowCount(), int64_t{3});
    QCOMPARE(rows.RowStart(1), size_t{3});
    QCOMPARE(rows.RowEnd(2), size_t{7});
  }

  void aMegabyteLineIsIndexedWithoutLayout() {
    TextPaneGeometry geometry;
    geometry.SetText("{\r\n  \"blob\": \"" + HexDigits(1'000'000) + "\"\r\n}");
    geometry.SetViewport(QSize(408, 202), 10, 8);  // 50 cells, 49 bytes a row, 20 rows
    QCOMPARE(geometry.Rows().Columns(), size_t{49});
    QCOMPARE(geometry.Rows().RowsOfLine(1), int64_t{20409});
    QCOMPARE(geometry.Rows().RowCount(), int64_t{20411});
    QCOMPARE(geometry.VisibleRows(), 20);
    QCOMPARE(geometry.ScrollMaximum(), 20411 - 20);
    geometry.ScrollTo(10000);
    QCOMPARE(geometry.TopRow(), int64_t{10000});
    QCOMPARE(geometry.Rows().RowStart(10000), size_t{9999 * 49});  // in line 1
    // A wider pane keeps the same text at the top.
    const std::size_t top_offset = geometry.Rows().RowStart(geometry.TopRow());
    QCOMPARE(geometry.TopLine(), int64_t{1});
    geometry.SetViewport(QSize(808, 202), 10, 8);
    QCOMPARE(geometry.TopLine(), int64_t{1});
    QVERIFY(geometry.Rows().RowStart(geometry.TopRow()) <= top_offset);
    QVERIFY(geometry.Rows().RowEnd(geometry.TopRow()) > top_offset);
    geometry.ScrollTo(geometry.ScrollMaximum());
    QCOMPARE(geometry.TopRow() + geometry.VisibleRows(), geometry.Rows().RowCount());
  }

  void theScrollBarCountsWrappedRows() {
    TextView view;
    view.setFont(vantory::TextFont());
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetText("{\r\n  \"long\": \"" + std::string(100'000, 'a') + "\"\r\n}");
    const int rows = view.RowsOfLine(1);
    QVERIFY(rows > 1000);
    QScrollBar* bar = view.verticalScrollBar();
    QCOMPARE(bar->maximum(), rows + 2 - view.Geometry().VisibleRows());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(view.TopLine(), int64_t{1});
    QCOMPARE(view.TopRow(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(view.TopRow(), 1);
    bar->setValue(rows / 2);
    QCOMPARE(view.TopLine(), int64_t{1});
    QCOMPARE(view.TopRow(), rows / 2 - 1);
    view.grab();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(view.CursorPosition(), (TextPosition{2, 1}));
  }

  void rightToLeftKeysKeepTheLineLeftToRight() {
    TextView view;
    view.setFont(vantory::TextFont());
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const std::string key = "  \"\xD9\x85\xD9\x81\xD8\xAA\xD8\xA7\xD8\xAD\": \"rtl key\",";
    view.SetText("{\r\n" + key + "\r\n}");
    const int row = QFontMetrics(view.font()).lineSpacing();
    const int y = TextPaneGeometry::kTopMargin + row + row / 2;
    // The far left of the row is the line's start, before its indentation ...
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(TextPaneGeometry::kSideMargin, y));
    QCOMPARE(view.CursorPosition(), (TextPosition{1, 0}));
    // ... and End stands right of every character, the comma last.
    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(view.CursorPosition(), (TextPosition{1, key.size()}));
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(view.SelectedText(), QStringLiteral(","));
  }

  void copyPutsLfLineEnds() {
    TextView view;
    view.SetText("{\r\n  \"a\": \"x\"\r\n}");
    view.SelectAll();
    view.Copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("{\n  \"a\": \"x\"\n}"));
    QCOMPARE(view.SelectedText(), QStringLiteral("{\r\n  \"a\": \"x\"\r\n}"));
  }
};

VANTORY_TEST_MAIN(TextPaneRowsTest)
#include "text_pane_rows_test.moc"
