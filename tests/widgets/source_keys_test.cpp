// The source window from the keyboard, and with very large texts: Escape,
// Ctrl+Return and the buttons' shortcuts; a bounded undo history; long lines
// wrapped anywhere with a caret that stops blinking on them; left-to-right lines.
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <memory>

#include "main_window/frm_main.h"
#include "source/undo_budget.h"
#include "source_window/frm_source.h"
#include "text_pane/long_lines.h"
#include "widget_test_fixture.h"
#include "window/app_identity.h"

using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::UndoBudget;
using vantory::testing::WhenModal;

namespace {

// Counts the paints of a widget.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class SourceKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    source_ = vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  }
  void cleanup() { main_.reset(); }

  void escapeCancelsAndControlReturnIsOk() {
    WhenModal(source_, [this] {
      QTest::keyClicks(source_->Json, QStringLiteral("{}"));
      QTest::keyClick(source_->Json, Qt::Key_Escape);
    });
    QCOMPARE(source_->ShowModal(*main_), vantory::kCancelResult);
    QCOMPARE(source_->Text(), QStringLiteral("{}"));
    WhenModal(source_,
              [this] { QTest::keyClick(source_->Json, Qt::Key_Return, Qt::ControlModifier); });
    QCOMPARE(source_->ShowModal(*main_), vantory::kOkResult);
    WhenModal(source_, [this] {
      QTest::keyClick(source_->Json, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    });
    QCOMPARE(source_->ShowModal(*main_), vantory::kOkResult);
    QCOMPARE(source_->Text(), QStringLiteral("{}"));  // no line break typed
  }

  void clearPasteAndFormatHaveShortcuts() {
    QGuiApplication::clipboard()->setText(QStringLiteral("{\"a\":1,\"b\":2}"));
    QString pasted, formatted, cleared;
    WhenModal(source_, [&] {
      QTest::keyClicks(source_->Json, QStringLiteral("old"));
      QTest::keyClick(source_->Json, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
      pasted = source_->Text();
      QTest::keyClick(source_->Json, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
      formatted = source_->Text();
      QTest::keyClick(source_->Json, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
      cleared = source_->Text();
      source_->close();
    });
    source_->ShowModal(*main_);
    QCOMPARE(pasted, QStringLiteral("{\"a\":1,\"b\":2}"));
    QCOMPARE(formatted, QStringLiteral("{\n  \"a\": 1,\n  \"b\": 2\n}"));
    QCOMPARE(cleared, QString());
  }

  void buttonsNameTheirShortcutsAndStayOutOfTheTabOrder() {
    struct Button {
      QToolButton* button;
      const char* name;
      const char* tip;
    };
    const Button buttons[] = {{source_->PngSpeedButton4, "Clear", "Clear (Ctrl+Shift+Del)"},
                              {source_->PngSpeedButton5, "Paste", "Paste (Ctrl+Shift+V)"},
                              {source_->PngSpeedButton3, "Format", "Format (Ctrl+Shift+F)"},
                              {source_->PngSpeedButton2, "OK", "OK (Ctrl+Return)"},
                              {source_->PngSpeedButton1, "Cancel", "Cancel (Esc)"},
                              {main_->PngSpeedButton1, "Source", "Source (Ctrl+U)"}};
    for (const Button& b : buttons) {
      QCOMPARE(b.button->accessibleName(), QString::fromLatin1(b.name));
      QCOMPARE(b.button->toolTip(), QString::fromLatin1(b.tip));
      QCOMPARE(b.button->focusPolicy(), Qt::NoFocus);
    }
  }

  void theMainWindowOpensTheSourceWithItsShortcut() {
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    bool shown = false;
    WhenModal(source_, [&] {
      shown = true;
      QTest::keyClick(source_->Json, Qt::Key_Escape);
    });
    QTest::keyClick(main_.get(), Qt::Key_U, Qt::ControlModifier);
    QTRY_VERIFY(shown);
  }

  void undoHistoryHasABound() {
    UndoBudget budget;
    QVERIFY(!budget.Record(0, 100));
    QVERIFY(budget.Record(UndoBudget::kMaxStepChars + 1, 0));  // one step too large
    for (int i = 0; i < 3; ++i) QVERIFY(!budget.Record(0, UndoBudget::kMaxStepChars));
    QVERIFY(!budget.Record(UndoBudget::kMaxStepChars, 0));
    QVERIFY(budget.Record(0, 1));  // the total passed

    // A pasted text above the step size is not kept by the history, nor is its removal.
    QPlainTextEdit& memo = *source_->Json;
    QGuiApplication::clipboard()->setText(QString(UndoBudget::kMaxStepChars + 1, QLatin1Char('x')));
    source_->PngSpeedButton5Click();
    QTRY_VERIFY(!memo.document()->isUndoAvailable());
    QGuiApplication::clipboard()->setText(QStringLiteral("{}"));
    source_->PngSpeedButton5Click();
    QTRY_VERIFY(!memo.document()->isUndoAvailable());

    // Ordinary texts stay undoable.
    source_->PngSpeedButton4Click();
    QCoreApplication::processEvents();
    QVERIFY(memo.document()->isUndoAvailable());
    memo.undo();
    QCOMPARE(memo.toPlainText(), QStringLiteral("{}"));
  }

  void longLinesWrapAnywhereAndTheirCaretRests() {
    QVERIFY(!vantory::HasLineLongerThan(u"short\nlines"));
    QVERIFY(vantory::HasLineLongerThan(QString(10, 'x') + '\n' + QString(20'000, 'y')));
    QVERIFY(!vantory::HasLineLongerThan(QString(10'000, 'x') + '\n' + QString(10'000, 'y')));

    QPlainTextEdit& memo = *source_->Json;
    QString line(200'000, QLatin1Char('0'));
    for (int i = 0; i < line.size(); ++i) line[i] = QLatin1Char("0123456789abcdef"[i % 16]);
    QGuiApplication::clipboard()->setText(QStringLiteral("{\"blob\":\"%1\"}").arg(line));
    source_->PngSpeedButton5Click();
    QCOMPARE(memo.wordWrapMode(), QTextOption::WrapAnywhere);

    source_->show();
    source_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(source_));
    memo.setFocus();
    PaintCounter counter(memo.viewport());
    QTest::qWait(100);  // the paints of showing the window
    counter.paints = 0;
    QTest::qWait(3 * QGuiApplication::styleHints()->cursorFlashTime() / 2);
    QCOMPARE(counter.paints, 0);  // no blink measures the long line again

    source_->PngSpeedButton4Click();
    QCOMPARE(memo.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    counter.paints = 0;
    QTest::qWait(3 * QGuiApplication::styleHints()->cursorFlashTime() / 2);
    QVERIFY(counter.paints > 0);  // an ordinary caret blinks
    source_->hide();
  }

  void rightToLeftKeysKeepTheLineLeftToRight() {
    source_->show();
    QVERIFY(QTest::qWaitForWindowExposed(source_));
    QPlainTextEdit& memo = *source_->Json;
    memo.setPlainText(
        QString::fromUtf8("{\"\xD9\x85\xD9\x81\xD8\xAA\xD8\xA7\xD8\xAD\": \"rtl key\", \"b\": 2}"));
    source_->PngSpeedButton3Click();
    const QTextBlock key = memo.document()->findBlockByNumber(1);
    QCOMPARE(key.text(),
             QString::fromUtf8("  \"\xD9\x85\xD9\x81\xD8\xAA\xD8\xA7\xD8\xAD\": \"rtl key\","));
    QCOMPARE(key.textDirection(), Qt::LeftToRight);
    memo.document()->documentLayout()->blockBoundingRect(key);  // lays the block out
    const QTextLine row = key.layout()->lineAt(0);
    QVERIFY(row.cursorToX(0) < row.cursorToX(3));
    QVERIFY(row.cursorToX(3) < row.cursorToX(static_cast<int>(key.text().size())));
  }

 private:
  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;
};

VANTORY_TEST_MAIN(SourceKeysTest)
#include "source_keys_test.moc"
