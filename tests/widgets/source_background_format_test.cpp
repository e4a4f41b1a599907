// Format of a very large text in the source window runs in the background:
// the same text and the same error as Format at once, the buttons that would
// replace the text wait for it, Undo takes it back, and Cancel stops it.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

#include "main_window/frm_main.h"
#include "source_window/frm_source.h"
#include "source_window/large_source_view.h"
#include "text_position_printer.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::testing::RecordedBoxes;

namespace {

// Larger than this, a text goes to the large view, and its Format to the background.
constexpr std::size_t kThreshold = 40;

QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void SetClipboardBytes(const std::string& bytes) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain;charset=utf-8"), Bytes(bytes));
  QGuiApplication::clipboard()->setMimeData(data);
}

// What Format did, and the boxes it showed.
struct Formatted {
  QByteArray text;
  bool large = false;
  std::vector<vantory::MessageBoxes::Box> boxes;
  vantory::TextPosition cursor;
};

}  // namespace

class SourceBackgroundFormatTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    source_ = vantory::testing::CreateWindows(main_);
    source_->SetLargeTextThreshold(kThreshold);
  }
  void cleanup() { main_.reset(); }

  void theSameTextAsFormatAtOnce_data() {
    QTest::addColumn<QByteArray>("pasted");
    QTest::addColumn<QByteArray>("indented");
    QTest::addColumn<bool>("large");
    QTest::newRow("object") << QByteArray(
                                   "{\"caf\xC3\xA9\": \"\xE6\x97\xA5\xE6\x9C\xAC\",\r\n \"n\": "
                                   "[1, 2],\n \"t\": true, \"e\": {}}")
                            << QByteArray(
                                   "{\r\n  \"caf\xC3\xA9\": \"\xE6\x97\xA5\xE6\x9C\xAC\",\r\n  "
                                   "\"n\": [\r\n    1,\r\n    2\r\n  ],\r\n  \"t\": true,\r\n  "
                                   "\"e\": {}\r\n}")
                            << true;
    // No larger than the threshold once formatted: back to the memo.
    QTest::newRow("small result") << QByteArray("{\"a\" :  1}" + QByteArray(kThreshold, ' '))
                                  << QByteArray("{\"a\": 1}") << false;
  }
  void theSameTextAsFormatAtOnce() {
    QFETCH(QByteArray, pasted);
    QFETCH(QByteArray, indented);
    QFETCH(bool, large);
    const Formatted background = Format(pasted.toStdString(), true);
    const Formatted at_once = Format(pasted.toStdString(), false);
    QCOMPARE(background.large, large);
    QCOMPARE(at_once.large, large);
    QCOMPARE(background.text, indented);
    QCOMPARE(at_once.text, indented);
    QVERIFY(background.boxes.empty());

    source_->Undo();
    QVERIFY(source_->ShowsLargeText());
    QCOMPARE(Bytes(source_->LargeJson->Text()), pasted);
  }

  // A syntax error, or a text that holds something other than one object.
  void anInvalidTextGivesTheSameError_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("fault_line");  // of the cursor after the warning
    QTest::addColumn<int>("fault_byte");
    QTest::newRow("syntax error")
        << QByteArray("{\"a\": 1,\n \"b\": [true, false],\r\n \"c\": ], \"d\": \"long\"}") << 2
        << 6;
    QTest::newRow("array") << QByteArray("  [\"" + QByteArray(kThreshold, 'x') + "\"]") << 0 << 2;
    QTest::newRow("sequence") << QByteArray(
                                     "{\"a\": [1, {\"b\": null}]}\n\"some text here\"\n[true, "
                                     "false]")
                              << 1 << 0;
  }
  void anInvalidTextGivesTheSameError() {
    QFETCH(QByteArray, text);
    QFETCH(int, fault_line);
    QFETCH(int, fault_byte);
    const Formatted background = Format(text.toStdString(), true);
    const Formatted at_once = Format(text.toStdString(), false);
    QCOMPARE(background.boxes.size(), std::size_t{1});
    QCOMPARE(background.boxes[0].text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(background.boxes[0].details, at_once.boxes[0].details);
    QCOMPARE(background.boxes[0].icon, at_once.boxes[0].icon);
    QCOMPARE(background.text, text);
    QCOMPARE(background.cursor, at_once.cursor);
    QCOMPARE(background.cursor,
             (vantory::TextPosition{fault_line, static_cast<std::size_t>(fault_byte)}));
  }

  // While it runs, Clear, Paste, Format, OK and Undo wait; Cancel stops it and
  // the text stays as it was.
  void theButtonsWaitAndCancelStopsIt() {
    const std::string text = "{\"k\": \"" + std::string(kThreshold, 'x') + "\"}";
    SetClipboardBytes(text);
    source_->PngSpeedButton5Click();
    SetClipboardBytes("{}");
    source_->SetBackgroundFormatThreshold(kThreshold);
    source_->PngSpeedButton3Click();
    QVERIFY(source_->Formatting());
    for (QToolButton* button : {source_->PngSpeedButton2, source_->PngSpeedButton3,
                                source_->PngSpeedButton4, source_->PngSpeedButton5}) {
      QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
    }
    QVERIFY(source_->PngSpeedButton1->isEnabled());
    source_->PngSpeedButton4Click();
    source_->PngSpeedButton5Click();
    source_->Undo();
    QVERIFY(source_->ShowsLargeText());
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(text));

    source_->PngSpeedButton1Click();
    QVERIFY(!source_->Formatting());
    QVERIFY(source_->PngSpeedButton3->isEnabled());
    QTest::qWait(20);  // a result queued before the cancel changes nothing
    QCOMPARE(Bytes(source_->LargeJson->Text()), Bytes(text));
  }

 private:
  // Pastes text and formats it, in the background or at once.
  Formatted Format(const std::string& text, bool background) {
    source_->PngSpeedButton4Click();
    SetClipboardBytes(text);
    source_->PngSpeedButton5Click();
    source_->SetBackgroundFormatThreshold(background ? kThreshold : SIZE_MAX);
    RecordedBoxes boxes;
    source_->PngSpeedButton3Click();
    if (background) {
      [&] { QVERIFY(source_->Formatting()); }();
      [&] { QTRY_VERIFY(!source_->Formatting()); }();
    }
    Formatted formatted;
    formatted.large = source_->ShowsLargeText();
    formatted.text =
        formatted.large ? Bytes(source_->LargeJson->Text()) : source_->Json->toPlainText().toUtf8();
    formatted.boxes = boxes.boxes;
    formatted.cursor = source_->LargeJson->View->CursorPosition();
    return formatted;
  }

  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;
};

VANTORY_TEST_MAIN(SourceBackgroundFormatTest)
#include "source_background_format_test.moc"
