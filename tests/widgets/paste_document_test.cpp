// Edit > Paste in the main window: the clipboard's text becomes the document,
// any value at the top as a dropped text does, while text fields keep Ctrl+V.
#include <ujson/ujson.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <memory>
#include <string>

#include "main_window/find/find_bar.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "source_window/frm_source.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::MessageBoxes;
using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::testing::RecordedBoxes;
using vantory::testing::WhenModal;

namespace {

constexpr char kShown[] = R"({"shown":1})";

void SetClipboardUtf8(const QByteArray& bytes) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
  QApplication::clipboard()->setMimeData(data);
}

}  // namespace

class PasteDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    source_ = vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    main_->LoadDocument(QLatin1String(kShown));
  }
  void cleanup() { main_.reset(); }

  // Ctrl+V from each pane; the root node names what the text holds.
  void ctrlVLoadsAnyValue_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("pane");  // 0 tree, 1 list, 2 text
    QTest::newRow("object") << QByteArray(R"({"a":[1]})") << QStringLiteral("JSON Object") << 0;
    QTest::newRow("array") << QByteArray("[1, {\"b\": 2}]") << QStringLiteral("JSON Array") << 1;
    QTest::newRow("scalar") << QByteArray("\"caf\xC3\xA9\"") << QStringLiteral("JSON Value") << 2;
    QTest::newRow("JSON Lines") << QByteArray("{\"a\":1}\n{\"a\":2}\n")
                                << QStringLiteral("JSON Lines") << 0;
  }
  void ctrlVLoadsAnyValue() {
    QFETCH(QByteArray, text);
    QFETCH(QString, root);
    QFETCH(int, pane);
    QWidget* const panes[] = {main_->Elements, main_->Values, main_->Json};
    panes[pane]->setFocus();
    SetClipboardUtf8(text);
    RecordedBoxes recorded;
    QTest::keyClick(panes[pane], Qt::Key_V, Qt::ControlModifier);
    QVERIFY(recorded.boxes.empty());
    QCOMPARE(main_->ElementsModel().index(0, 0).data().toString(), root);
    QCOMPARE(QByteArray::fromStdString(main_->Document()->AsText()),
             QByteArray::fromStdString(ujson::TJSONDocument::Parse(text.toStdString())->AsText()));
    QCOMPARE(main_->windowTitle(), QStringLiteral("Vantory"));
  }

  // A failure is reported as for a drop, and the document shown stays.
  void aFailureKeepsTheDocument() {
    const ujson::TJSONDocument* shown = main_->Document();
    SetClipboardUtf8("[1, 2");
    RecordedBoxes recorded;
    main_->PasteAction->trigger();
    QCOMPARE(recorded.boxes.size(), std::size_t{1});
    QCOMPARE(recorded.boxes[0].text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(recorded.boxes[0].extra_button, vantory::kShowInSourceCaption);
    QCOMPARE(main_->Document(), shown);
    QCOMPARE(main_->ElementsModel().rowCount(), 1);

    QApplication::clipboard()->clear();
    main_->PasteAction->trigger();
    QCOMPARE(recorded.boxes.size(), std::size_t{1});
    QCOMPARE(main_->StatusBar->currentMessage(), QStringLiteral("The clipboard holds no text."));
    QCOMPARE(main_->Document(), shown);
  }

  void aLargeTextLoadsInTheBackground() {
    main_->SetBackgroundThreshold(8);
    SetClipboardUtf8("[1, 2, 3, 4, 5]");
    main_->PasteAction->trigger();
    QVERIFY(main_->Loading());
    QTRY_VERIFY(!main_->Loading());
    QCOMPARE(main_->ElementsModel().index(0, 0).data().toString(), QStringLiteral("JSON Array"));
  }

  // Ctrl+V pastes into the find bar's field and the source window's memo, and
  // leaves the document alone.
  void textFieldsKeepTheirOwnPaste() {
    const ujson::TJSONDocument* shown = main_->Document();
    QApplication::clipboard()->setText(QStringLiteral("[7]"));
    main_->OpenFind();
    QTest::keyClick(main_->Find->Edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(main_->Find->Edit->text(), QStringLiteral("[7]"));

    QString memo;
    WhenModal(source_, [&] {
      QTest::keyClick(source_->Json, Qt::Key_V, Qt::ControlModifier);
      memo = source_->Json->toPlainText();
      source_->PngSpeedButton1Click();
    });
    source_->ShowModal(*main_);
    QCOMPARE(memo, QStringLiteral("[7]"));
    QCOMPARE(main_->Document(), shown);
  }

 private:
  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;  // owned by main_
};

VANTORY_TEST_MAIN(PasteDocumentTest)
#include "paste_document_test.moc"
