// The read-only text pane: text shown, wrapping, selection, copy and keyboard scrolling.
#include <ujson/code_page.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "app/fonts.h"
#include "text_position_printer.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::TextPosition;
using vantory::TextView;

namespace {

// n lines "line 0" .. "line n-1", CR LF between them.
std::string NumberedLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += "\r\n";
    text += "line " + std::to_string(i);
  }
  return text;
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

}  // namespace

class TextViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
    view_ = std::make_unique<TextView>();
    view_->setFont(vantory::TextFont());
    view_->resize(240, 160);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    view_->setFocus();
    QGuiApplication::clipboard()->clear();
  }
  void cleanup() {
    view_.reset();
    ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  }

  void wrappedRowsTogetherHoldTheWholeLine() {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + ' ';
    view_->SetText("{\r\n" + words + "\r\n}");
    const int rows = view_->RowsOfLine(1);
    QVERIFY(rows > 3);

    // Row by row, as a user selects each with Home and Shift+End.
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QString joined;
    for (int row = 0; row < rows; ++row) {
      QTest::keyClick(view_.get(), Qt::Key_Home);
      QTest::keyClick(view_.get(), Qt::Key_End, Qt::ShiftModifier);
      joined += view_->SelectedText();
      QTest::keyClick(view_.get(), Qt::Key_Down);
    }
    QCOMPARE(joined, QString::fromStdString(words));
    QCOMPARE(view_->CursorPosition(), (TextPosition{2, 1}));  // after the last line's "}"

    // A narrower pane wraps into more rows; a wider one into fewer.
    view_->resize(140, 160);
    QVERIFY(view_->RowsOfLine(1) > rows);
    view_->resize(4000, 160);
    QCOMPARE(view_->RowsOfLine(1), 1);
  }

  void selectAllAndCopyGiveTheExactBytesConverted() {
    const std::string text = "{\r\n  \"caf\xC3\xA9\": \"\xE2\x82\xAC \xF0\x9F\x98\x80\"\r\n}";
    view_->SetText(text);
    QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view_->SelectionStart(), TextPosition{});
    QCOMPARE(view_->SelectionEnd(), (TextPosition{2, 1}));
    QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard takes the platform's LF line ends.
    QCOMPARE(Clipboard(),
             QString::fromUtf8("{\n  \"caf\xC3\xA9\": \"\xE2\x82\xAC \xF0\x9F\x98\x80\"\n}"));
  }

  void keysMoveByWholeCharactersAndShiftSelects() {
    view_->SetText("\xC3\xA9\xF0\x9F\x98\x80x\r\nz");
    const TextPosition steps[] = {{0, 2}, {0, 6}, {0, 7}, {1, 0}, {1, 1}};  // é, 😀, x, break, z
    for (TextPosition expected : steps) {
      QTest::keyClick(view_.get(), Qt::Key_Right, Qt::ShiftModifier);
      QCOMPARE(view_->CursorPosition(), expected);
    }
    QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80x\nz"));
    QTest::keyClick(view_.get(), Qt::Key_Left);
    QCOMPARE(view_->CursorPosition(), (TextPosition{1, 0}));
    QVERIFY(!view_->HasSelection());
  }

  void windows1252BytesAreConvertedOnCopy() {
    ujson::SetActiveCodePage(ujson::CodePage::kWindows1252);
    view_->SetText("caf\xE9 \x80 x");
    view_->Select({0, 0}, {0, 6});
    QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral(u"café €"));
  }

  void mouseClickDragAndShiftClickSelect() {
    view_->SetText(NumberedLines(20));
    const int row = QFontMetrics(view_->font()).lineSpacing();
    QWidget* area = view_->viewport();
    const QPoint line1(3, 2 + row + row / 2);        // start of "line 1"
    const QPoint line3(200, 2 + 3 * row + row / 2);  // past the end of "line 3"
    QTest::mousePress(area, Qt::LeftButton, {}, line1);
    QTest::mouseMove(area, line3);
    QTest::mouseRelease(area, Qt::LeftButton, {}, line3);
    QCOMPARE(view_->SelectedText(), QStringLiteral("line 1\r\nline 2\r\nline 3"));

    QTest::mouseClick(area, Qt::LeftButton, {}, line3);
    QVERIFY(!view_->HasSelection());
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, line1);
    QCOMPARE(view_->SelectedText(), QStringLiteral("line 1\r\nline 2\r\nline 3"));
  }

  void contextMenuCopies() {
    view_->SetText("{\r\n  \"a\": 1\r\n}");
    view_->Select({1, 0}, {1, 8});
    // Recorded while the menu is open, checked once it has closed.
    bool menu_shown = false;
    QStringList captions;
    QTimer::singleShot(0, this, [&] {
      QWidget* popup = QApplication::activePopupWidget();
      if (auto* menu = qobject_cast<QMenu*>(popup)) {
        menu_shown = true;
        for (QAction* action : menu->actions()) {
          if (!action->isSeparator()) captions << action->text();
        }
        if (!menu->actions().isEmpty()) menu->actions().front()->trigger();
      }
      if (popup != nullptr) popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view_->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(view_->viewport(), &event);
    QVERIFY(menu_shown);
    QCOMPARE(captions, QStringList({"Copy", "Select All"}));
    QCOMPARE(Clipboard(), QStringLiteral("  \"a\": 1"));
  }

  void keyboardScrolling() {
    view_->SetText(NumberedLines(10000));
    const int page = view_->viewport()->height() / QFontMetrics(view_->font()).lineSpacing();
    QVERIFY(page >= 3);
    QTest::keyClick(view_.get(), Qt::Key_PageDown);
    QCOMPARE(view_->TopLine(), page - 1);
    QTest::keyClick(view_.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view_->CursorPosition(), (TextPosition{9999, 9}));
    QCOMPARE(view_->TopLine(), 10000 - page);  // the last line at the bottom
    QCOMPARE(view_->verticalScrollBar()->value(), view_->verticalScrollBar()->maximum());
    QTest::keyClick(view_.get(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(view_->TopLine(), 10000 - page - 1);
    QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view_->TopLine(), 0);
    QCOMPARE(view_->CursorPosition(), TextPosition{});
    view_->verticalScrollBar()->setValue(5000);
    QCOMPARE(view_->TopLine(), 5000);
  }

  void emptyAndClearedTextsShowNothing() {
    view_->SetText(NumberedLines(3));
    view_->Clear();
    QVERIFY(view_->Text().empty());
    QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!view_->HasSelection());
    QTest::keyClick(view_.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QCOMPARE(view_->CursorPosition(), TextPosition{});
    view_->grab();  // paints without a line to show
  }

 private:
  std::unique_ptr<TextView> view_;
};

VANTORY_TEST_MAIN(TextViewTest)
#include "text_view_test.moc"
