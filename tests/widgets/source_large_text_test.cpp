// The source window with texts too large to edit: they are shown read-only over
// their bytes, load on "OK" byte for byte, format, clear back to the memo, undo
// across the memo and the large view, and show where a syntax error is.
#include <ujson/ujson.h>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>
#include <memory>
#include <string>

#include "load/document_load.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "source_window/frm_source.h"
#include "source_window/large_source_view.h"
#include "source_window/large_text_history.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::LargeTextHistory;
using vantory::MessageBoxes;
using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::testing::RecordedBoxes;
using vantory::testing::WhenModal;

namespace {

// A place in the view as a byte offset into text, whose lines end in LF or CR LF.
std::size_t Offset(const std::string& text, vantory::TextPosition place) {
  std::size_t start = 0;
  for (int64_t line = 0; line < place.line; ++line) start = text.find('\n', start) + 1;
  return start + place.byte;
}

// Larger than this, a text goes to the large view in these tests.
constexpr std::size_t kThreshold = 40;

// Non-ASCII UTF-8, CR LF and LF line ends: 48 bytes.
const std::string kLarge =
    "{\"caf\xC3\xA9\": \"\xE6\x97\xA5\xE6\x9C\xAC\",\r\n \"n\": [1, 2],\n \"t\": true}";

QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Puts bytes on the clipboard as another program offers UTF-8 text.
void SetClipboardBytes(const std::string& bytes) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain;charset=utf-8"),
                QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

// n copies of "x" as one quoted string member: a large text that parses.
std::string LargeObject(char tag) {
  return std::string("{\"v\": \"") + std::string(kThreshold, tag) + "\"}";
}

}  // namespace

class SourceLargeTextTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    source_ = vantory::testing::CreateWindows(main_);
    source_->SetLargeTextThreshold(kThreshold);
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  }
  void cleanup() {
    main_.reset();
    MessageBoxes::SetRecorder({});
  }

  void aLargePasteShowsItsBytesReadOnly() {
    source_->Json->setPlainText(QStringLiteral("small"));
    SetClipboardBytes(kLarge);
    source_->PngSpeedButton5Click();
    QVERIFY(source_->ShowsLargeText());
    QVERIFY(source_->Json->isHidden());
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(kLarge));
    QCOMPARE(Bytes(source_->TextBytes()), Bytes(kLarge));
    QCOMPARE(source_->SharedTextBytes(), Bytes(kLarge));  // for a load without a copy
    QCOMPARE(source_->LargeJson->Note->text(),
             QStringLiteral("This text (0.0 MB) is too large to edit here and is shown "
                            "read-only. Clear returns to editing."));
    QCOMPARE(vantory::LargeTextNote(104'857'600),
             QStringLiteral("This text (104.9 MB) is too large to edit here and is shown "
                            "read-only. Clear returns to editing."));

    // At the threshold a text is still edited in the memo.
    const std::string small = kLarge.substr(0, kThreshold);
    SetClipboardBytes(small);
    source_->PngSpeedButton5Click();
    QVERIFY(!source_->ShowsLargeText());
    QCOMPARE(source_->Json->toPlainText(),
             QString::fromUtf8(
                 "{\"caf\xC3\xA9\": \"\xE6\x97\xA5\xE6\x9C\xAC\",\n \"n\": [1, 2],\n \"t\":"));
  }

  // Ctrl+V, Shift+Insert: the large view gets the memo's text with the paste at the caret.
  void aLargePasteIntoTheMemoGoesToTheLargeView_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+V") << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Shift+Insert") << QKeySequence(Qt::SHIFT | Qt::Key_Insert);
  }
  void aLargePasteIntoTheMemoGoesToTheLargeView() {
    QFETCH(QKeySequence, keys);
    QPlainTextEdit& memo = *source_->Json;
    memo.setPlainText(QStringLiteral("[1, 2]"));
    QTextCursor caret = memo.textCursor();
    caret.setPosition(2);
    caret.setPosition(4, QTextCursor::KeepAnchor);  // ", " replaced
    memo.setTextCursor(caret);
    SetClipboardBytes(", \"" + std::string(kThreshold, 'y') + "\", ");
    QTest::keySequence(&memo, keys);
    QVERIFY(source_->ShowsLargeText());
    QCOMPARE(Bytes(source_->LargeJson->Text()),
             Bytes("[1, \"" + std::string(kThreshold, 'y') + "\", 2]"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("[1, 2]"));  // kept under the large view
  }

  // Dropped as UTF-8 bytes alone: at the drop point, in the memo or the large view.
  void aDropOnTheMemoGoesWhereItsSizeSays_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("small") << 2;
    QTest::newRow("large") << static_cast<int>(kThreshold);
  }
  void aDropOnTheMemoGoesWhereItsSizeSays() {
    QFETCH(int, size);
    source_->show();
    QVERIFY(QTest::qWaitForWindowExposed(source_));
    QPlainTextEdit& memo = *source_->Json;
    memo.setPlainText(QStringLiteral("[]"));
    QTextCursor between(memo.document());
    between.setPosition(1);
    const QPoint at = memo.cursorRect(between).center();
    QMimeData data;
    std::string dropped(static_cast<std::size_t>(size) + 2, 'd');
    dropped.front() = dropped.back() = '"';
    data.setData(QStringLiteral("text/plain;charset=utf-8"), Bytes(dropped));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &drop);
    QCOMPARE(Bytes(source_->TextBytes()), Bytes("[" + dropped + "]"));
    QCOMPARE(source_->ShowsLargeText(), size > 2);
    source_->hide();
  }

  void okLoadsTheLargeTextByteForByte_data() {
    QTest::addColumn<bool>("background");
    QTest::newRow("on the user-interface thread") << false;
    QTest::newRow("in the background") << true;
  }
  void okLoadsTheLargeTextByteForByte() {
    QFETCH(bool, background);
    if (background) main_->SetBackgroundThreshold(0);
    SetClipboardBytes(kLarge);
    WhenModal(source_, [this] {
      source_->PngSpeedButton5->click();
      source_->PngSpeedButton2->click();
    });
    main_->PngSpeedButton1Click();
    QTRY_VERIFY(!main_->Loading());
    QVERIFY(main_->Document() != nullptr);
    const auto& tree = main_->ElementsModel();
    QCOMPARE(tree.index(0, 0).data().toString(), QStringLiteral("JSON Object"));
    main_->Elements->setCurrentIndex(tree.index(0, 0));
    const auto& values = main_->ValuesModel();
    QCOMPARE(values.rowCount(), 3);
    QCOMPARE(values.index(0, 0).data().toString(), QString::fromUtf8("caf\xC3\xA9"));
    QCOMPARE(values.index(0, 1).data().toString(), QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"));
    QCOMPARE(Bytes(source_->TextBytes()), Bytes(kLarge));  // kept for the next showing
  }

  void formatOnALargeText() {
    SetClipboardBytes(kLarge);
    source_->PngSpeedButton5Click();
    source_->PngSpeedButton3Click();
    QVERIFY(source_->ShowsLargeText());
    QVERIFY(source_->SharedTextBytes().isNull());  // no longer what was pasted
    QCOMPARE(Bytes(source_->LargeJson->Text()),
             QByteArray("{\r\n  \"caf\xC3\xA9\": \"\xE6\x97\xA5\xE6\x9C\xAC\",\r\n  \"n\": [\r\n   "
                        " 1,\r\n    2\r\n  ],\r\n"
                        "  \"t\": true\r\n}"));

    // A result no larger than the threshold goes back to the memo, LF line ends.
    SetClipboardBytes("{ \"a\" : 1, \"b\" : 2 }   // a comment to make it large");
    source_->PngSpeedButton5Click();
    QVERIFY(source_->ShowsLargeText());
    source_->PngSpeedButton3Click();
    QVERIFY(!source_->ShowsLargeText());
    QCOMPARE(source_->Json->toPlainText(), QStringLiteral("{\n  \"a\": 1,\n  \"b\": 2\n}"));
  }

  void formatOnAnInvalidLargeTextWarnsAndMarksTheFault() {
    const std::string text = "{\"a\": 1,\n \"b\": [true, false],\r\n \"c\": ], \"d\": \"long\"}";
    SetClipboardBytes(text);
    source_->PngSpeedButton5Click();
    RecordedBoxes recorded;
    source_->PngSpeedButton3Click();
    QCOMPARE(recorded.boxes.size(), size_t{1});
    QCOMPARE(recorded.boxes[0].text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(text));
    // The cursor on the fault, the rest of its line selected.
    const std::size_t fault = text.find("], ");
    QCOMPARE(Offset(text, source_->LargeJson->View->CursorPosition()), fault);
    QCOMPARE(Offset(text, source_->LargeJson->View->SelectionEnd()), text.size());
  }

  // Paste, Format and Clear in turn, then Ctrl+Z takes each back, from the memo
  // into the large view and out again.
  void undoCrossesBetweenTheMemoAndTheLargeView() {
    source_->show();
    source_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(source_));
    QTRY_COMPARE(QApplication::activeWindow(), source_);
    QPlainTextEdit& memo = *source_->Json;
    memo.setPlainText(QStringLiteral("abc"));
    SetClipboardBytes(kLarge);
    QTest::keyClick(source_, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(source_->ShowsLargeText());
    QTest::keyClick(source_, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string formatted = source_->LargeJson->Text();
    QTest::keyClick(source_, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!source_->ShowsLargeText());
    QCOMPARE(memo.toPlainText(), QString());
    QCOMPARE(QApplication::focusWidget(), &memo);

    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(source_->ShowsLargeText());
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(formatted));
    QCOMPARE(QApplication::focusWidget(), source_->LargeJson->View.data());
    QTest::keyClick(source_->LargeJson->View, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(kLarge));
    QTest::keyClick(source_->LargeJson->View, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!source_->ShowsLargeText());
    QCOMPARE(memo.toPlainText(), QStringLiteral("abc"));
    QVERIFY(!memo.document()->isRedoAvailable());
    source_->hide();
  }

  // The history keeps at most two large texts besides the one shown.
  void theUndoHistoryOfLargeTextsIsBounded() {
    source_->Json->setPlainText(QStringLiteral("abc"));
    for (char tag : {'1', '2', '3', '4'}) {
      SetClipboardBytes(LargeObject(tag));
      source_->PngSpeedButton5Click();
    }
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(LargeObject('4')));
    source_->Undo();
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(LargeObject('3')));
    source_->Undo();
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(LargeObject('2')));
    source_->Undo();  // the first is gone: Undo stops here
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(LargeObject('2')));

    // Leaving the large view keeps what it held in the memo's history: a second
    // visit that keeps more drops the first.
    source_->PngSpeedButton4Click();
    SetClipboardBytes(LargeObject('5'));
    source_->PngSpeedButton5Click();
    SetClipboardBytes(LargeObject('6'));
    source_->PngSpeedButton5Click();
    source_->PngSpeedButton4Click();
    source_->Undo();
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(LargeObject('6')));
    source_->Undo();
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(LargeObject('5')));
    source_->Undo();
    QVERIFY(!source_->ShowsLargeText());
    QCOMPARE(source_->Json->toPlainText(), QString());  // what Clear left before '5'
    source_->Undo();
    QVERIFY(!source_->ShowsLargeText());
    QCOMPARE(source_->Json->toPlainText(), QString());
  }

  // "OK" empties the panes first; the warning offers the source window, which
  // shows the large text with its fault marked.
  void anInvalidLargeTextWarnsAndShowsItsFault_data() { okLoadsTheLargeTextByteForByte_data(); }
  void anInvalidLargeTextWarnsAndShowsItsFault() {
    QFETCH(bool, background);
    main_->LoadDocument(QStringLiteral(R"({"old":1})"));
    if (background) main_->SetBackgroundThreshold(0);
    const std::string text = "{\"a\": \"" + std::string(kThreshold, 'x') + "\",\n \"b\": ]}";
    SetClipboardBytes(text);
    source_->PngSpeedButton5Click();
    RecordedBoxes recorded;
    MessageBoxes::SetNextExtraAnswer(true);
    bool large = false;
    std::size_t cursor = 0, selection_end = 0;
    WhenModal(source_, [&] {
      source_->PngSpeedButton2->click();
      WhenModal(source_, [&] {
        large = source_->ShowsLargeText();
        cursor = Offset(text, source_->LargeJson->View->CursorPosition());
        selection_end = Offset(text, source_->LargeJson->View->SelectionEnd());
        source_->PngSpeedButton1->click();
      });
    });
    main_->PngSpeedButton1Click();
    QTRY_VERIFY(!main_->Loading());
    QCOMPARE(recorded.boxes.size(), size_t{1});
    QCOMPARE(recorded.boxes[0].text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(recorded.boxes[0].extra_button, QStringLiteral("Show in source"));
    QVERIFY(large);
    QCOMPARE(cursor, text.find("]}"));
    QCOMPARE(selection_end, text.size());
    QCOMPARE(main_->Document(), nullptr);
    QCOMPARE(Bytes(source_->TextBytes()), Bytes(text));
  }

  // A fault found elsewhere, in a text that is not the one shown.
  void showFaultPutsALargeTextInTheLargeView() {
    const std::string text = "[\n" + std::string(kThreshold, ' ') + "1,\r\n2,\n}";
    const vantory::LoadResult result = vantory::ParseDocumentText(text);
    QVERIFY(result.failure.has_value());
    source_->ShowFault(text, *result.failure);
    QVERIFY(source_->ShowsLargeText());
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(text));
    QCOMPARE(Offset(text, source_->LargeJson->View->CursorPosition()), text.size() - 1);
    QCOMPARE(Offset(text, source_->LargeJson->View->SelectionEnd()), text.size());
  }

 private:
  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;  // owned by main_
};

VANTORY_TEST_MAIN(SourceLargeTextTest)
#include "source_large_text_test.moc"
