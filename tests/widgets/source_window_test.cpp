// The source window: its buttons, undo, modal results and placement.
#include <ujson/ujson.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <cstdlib>
#include <memory>

#include "buttons/flat_glyph_button.h"
#include "main_window/frm_main.h"
#include "source_window/frm_source.h"
#include "widget_test_fixture.h"
#include "window/app_identity.h"
#include "window/pane_width.h"

using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::testing::RecordedBoxes;
using vantory::testing::WhenModal;

class SourceWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { source_ = vantory::testing::CreateWindows(main_); }
  void cleanup() { main_.reset(); }

  void windowLayout() {
    QCOMPARE(source_->windowTitle(), QStringLiteral("JSON Source"));
    QCOMPARE(source_->size(), QSize(760, 505));
    const QList<QToolButton*> buttons{source_->PngSpeedButton4, source_->PngSpeedButton5,
                                      source_->PngSpeedButton3, source_->PngSpeedButton2,
                                      source_->PngSpeedButton1};
    const QStringList captions{"Clear", "Paste", "Format", "OK", "Cancel"};
    const QList<int> lefts{5, 95, 185, 575, 665};
    source_->show();
    QVERIFY(QTest::qWaitForWindowExposed(source_));
    for (int i = 0; i < buttons.size(); ++i) {
      QCOMPARE(buttons[i]->text(), captions[i]);
      QCOMPARE(buttons[i]->geometry(), QRect(lefts[i], 5, 88, 30));
      QCOMPARE(buttons[i]->focusPolicy(), Qt::NoFocus);
      // Glyph and caption as one pair, 4 px apart, centred in the button.
      auto* flat = qobject_cast<vantory::FlatGlyphButton*>(buttons[i]);
      QVERIFY(flat != nullptr);
      const QRect glyph = flat->GlyphRect();
      QCOMPARE(glyph.size(), QSize(22, 22));
      const int pair_right =
          glyph.right() + 1 + 4 + flat->fontMetrics().horizontalAdvance(captions[i]);
      QVERIFY(std::abs(glyph.left() - (88 - pair_right)) <= 1);
    }
    QCOMPARE(source_->Panel1->height(), 40);
    QCOMPARE(source_->Json->height(), 465);
    // Widening widens the memo; the buttons stay where they were.
    source_->resize(900, 505);
    QTRY_COMPARE(source_->Json->width(), 900);
    QCOMPARE(source_->PngSpeedButton2->geometry(), QRect(575, 5, 88, 30));
    source_->hide();
  }

  void clearPasteAndFormatAreEachOneUndoStep() {
    QPlainTextEdit& memo = *source_->Json;
    memo.setPlainText(QStringLiteral("abc def"));
    QTextCursor caret = memo.textCursor();
    caret.setPosition(3);
    memo.setTextCursor(caret);

    const QString pasted = QStringLiteral(
        R"({"b":1,"a":[true],"s":"two\nlines","o":{"n":null,"d":-0.5,"e":{},"l":[]}})");
    // Step 2, with the editor's own line ends; the line break in the string
    // stays escaped.
    const QString formatted = QStringLiteral(
        "{\n"
        "  \"b\": 1,\n"
        "  \"a\": [true],\n"
        "  \"s\": \"two\\nlines\",\n"
        "  \"o\": {\n"
        "    \"n\": null,\n"
        "    \"d\": -0.5,\n"
        "    \"e\": {},\n"
        "    \"l\": []\n"
        "  }\n"
        "}");
    QGuiApplication::clipboard()->setText(pasted);
    QTest::mouseClick(source_->PngSpeedButton5, Qt::LeftButton);
    QCOMPARE(memo.toPlainText(), pasted);

    QTest::mouseClick(source_->PngSpeedButton3, Qt::LeftButton);
    QCOMPARE(memo.toPlainText(), formatted);

    QTest::mouseClick(source_->PngSpeedButton4, Qt::LeftButton);
    QCOMPARE(memo.toPlainText(), QString());

    memo.undo();
    QCOMPARE(memo.toPlainText(), formatted);
    memo.undo();
    QCOMPARE(memo.toPlainText(), pasted);
    memo.undo();
    QCOMPARE(memo.toPlainText(), QStringLiteral("abc def"));
  }

  void pasteWithoutTextEmptiesTheMemo() {
    source_->Json->setPlainText(QStringLiteral("old"));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(source_->PngSpeedButton5, Qt::LeftButton);
    QCOMPARE(source_->Json->toPlainText(), QString());
  }

  void formatOnInvalidTextWarnsAndKeepsTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("text after the value") << QStringLiteral("[1, 2]]");
    QTest::newRow("no closing brace") << QStringLiteral(R"({"a": 1)");
  }
  void formatOnInvalidTextWarnsAndKeepsTheText() {
    QFETCH(QString, text);
    source_->Json->setPlainText(text);
    RecordedBoxes recorded;
    QTest::mouseClick(source_->PngSpeedButton3, Qt::LeftButton);
    QCOMPARE(recorded.boxes.size(), size_t{1});
    QCOMPARE(recorded.boxes[0].icon, vantory::MessageBoxes::Icon::kWarning);
    QCOMPARE(recorded.boxes[0].caption, QStringLiteral("Warning"));
    QCOMPARE(recorded.boxes[0].text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(source_->Json->toPlainText(), text);
    QVERIFY(!source_->Json->document()->isUndoAvailable());
  }

  void modalResults() {
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    WhenModal(source_, [this] { QTest::mouseClick(source_->PngSpeedButton2, Qt::LeftButton); });
    QCOMPARE(source_->ShowModal(*main_), vantory::kOkResult);
    WhenModal(source_, [this] { QTest::mouseClick(source_->PngSpeedButton1, Qt::LeftButton); });
    QCOMPARE(source_->ShowModal(*main_), vantory::kCancelResult);
    WhenModal(source_, [this] { source_->close(); });
    QCOMPARE(source_->ShowModal(*main_), vantory::kCancelResult);
    // Escape cancels; typed text stays for the next showing.
    bool visible_after_escape = true;
    QWidget* focus_after_tab = nullptr;
    WhenModal(source_, [&] {
      QTest::keyClicks(source_->Json, QStringLiteral("{}"));
      QTest::keyClick(source_->Json, Qt::Key_Tab);
      focus_after_tab = QApplication::focusWidget();
      QTest::keyClick(source_->Json, Qt::Key_Escape);
      visible_after_escape = source_->isVisible();
      if (visible_after_escape) source_->close();
    });
    QCOMPARE(source_->ShowModal(*main_), vantory::kCancelResult);
    QVERIFY(!visible_after_escape);
    QCOMPARE(focus_after_tab, source_->Json.data());
    QCOMPARE(source_->Text(), QStringLiteral("{}"));
  }

  void firstShowingIsCentredOverTheMainWindowThenStaysWhereLeft() {
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    const QRect owner = main_->frameGeometry();
    const QSize extra = owner.size() - main_->size();
    const QPoint centred = vantory::CentredPosition(owner, source_->size() + extra);
    QCOMPARE(centred, QPoint(owner.left() + (920 - 760) / 2, std::max(0, owner.top() - 25)));

    QPoint shown_at;
    WhenModal(source_, [&] {
      shown_at = source_->frameGeometry().topLeft();
      source_->move(40, 60);
      source_->close();
    });
    source_->ShowModal(*main_);
    QCOMPARE(shown_at, centred);

    WhenModal(source_, [&] {
      shown_at = source_->frameGeometry().topLeft();
      source_->close();
    });
    source_->ShowModal(*main_);
    QCOMPARE(shown_at, QPoint(40, 60));
  }

  void negativeCentredPositionBecomesZero() {
    main_->move(0, 0);
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    QPoint shown_at;
    WhenModal(source_, [&] {
      shown_at = source_->frameGeometry().topLeft();
      source_->close();
    });
    source_->ShowModal(*main_);
    QCOMPARE(shown_at.y(), 0);
  }

 private:
  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;  // owned by main_
};

VANTORY_TEST_MAIN(SourceWindowTest)
#include "source_window_test.moc"
