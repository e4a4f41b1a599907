// The source window takes one JSON object: OK and Format refuse every other
// text with the warning "Invalid JSON object", saying what the text holds,
// whether the text is in the memo or, large, in the large view, and whether it
// is read at once or in the background.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "source_window/frm_source.h"
#include "source_window/large_source_view.h"
#include "widget_test_fixture.h"

using vantory::MessageBoxes;
using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::testing::RecordedBoxes;
using vantory::testing::WhenModal;

namespace {

constexpr char kShown[] = R"({"shown":1})";

// The warning's detail for a text that holds what, at line and column.
QString Refusal(const char* what, int line, int column, const char* near) {
  return QStringLiteral(
             "Line %1, column %2: The text holds %3. Use Edit > Paste in the main window, or "
             "open it as a file.\nNear: \"%4\"")
      .arg(line)
      .arg(column)
      .arg(QLatin1String(what), QLatin1String(near));
}

void SetClipboardBytes(const std::string& bytes) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain;charset=utf-8"),
                QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

class SourceOneObjectTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { source_ = vantory::testing::CreateWindows(main_); }
  void cleanup() { main_.reset(); }

  // details: the warning's detail, or empty where the text is one object.
  void okAndFormat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    QTest::newRow("object") << QStringLiteral("// one\n{\"a\": [1, {\"b\": 2}]}") << QString();
    QTest::newRow("array") << QStringLiteral("[1, 2]") << Refusal("a JSON array", 1, 1, "[1, 2]");
    QTest::newRow("array after a comment")
        << QStringLiteral("/* list */ [1]") << Refusal("a JSON array", 1, 12, "[1]");
    QTest::newRow("string") << QStringLiteral("\"text\"")
                            << Refusal("a JSON string value", 1, 1, "\"text\"");
    QTest::newRow("number") << QStringLiteral("\n  -2.5")
                            << Refusal("a JSON number value", 2, 3, "-2.5");
    QTest::newRow("true") << QStringLiteral("TRUE") << Refusal("a JSON true value", 1, 1, "TRUE");
    QTest::newRow("false") << QStringLiteral("false")
                           << Refusal("a JSON false value", 1, 1, "false");
    QTest::newRow("null") << QStringLiteral("null") << Refusal("a JSON null value", 1, 1, "null");
    // At the second value: where the text stops being one object.
    QTest::newRow("sequence") << QStringLiteral("{\"a\": 1}\n{\"b\": 2}")
                              << Refusal("a sequence of JSON values", 2, 1, "{\"b\": 2}");
    QTest::newRow("object and a bare word")
        << QStringLiteral("{\"a\": 1}\ntail") << Refusal("a sequence of JSON values", 2, 1, "tail");
    // The parser's own words; nothing to point at.
    QTest::newRow("empty") << QString() << QStringLiteral("The text holds no JSON value");
    QTest::newRow("only a comment")
        << QStringLiteral("  // nothing\n") << QStringLiteral("The text holds no JSON value");
    QTest::newRow("text after the object")
        << QStringLiteral("{\"a\": 1} ]")
        << QStringLiteral("Line 1, column 10: Unexpected text after the value\nNear: \"]\"");
  }

  // OK empties the panes; an object fills them again, anything else warns.
  void okLoadsOnlyAnObject_data() { okAndFormat_data(); }
  void okLoadsOnlyAnObject() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    main_->LoadDocument(QLatin1String(kShown));
    RecordedBoxes recorded;
    Ok(text);
    if (details.isEmpty()) {
      QVERIFY(recorded.boxes.empty());
      const QModelIndex root = main_->ElementsModel().index(0, 0);
      QCOMPARE(root.data().toString(), QStringLiteral("JSON Object"));
      QCOMPARE(main_->ElementsModel().index(0, 0, root).data().toString(), QStringLiteral("a"));
      return;
    }
    QCOMPARE(recorded.boxes.size(), std::size_t{1});
    const MessageBoxes::Box& box = recorded.boxes[0];
    QCOMPARE(box.icon, MessageBoxes::Icon::kWarning);
    QCOMPARE(box.caption, QStringLiteral("Warning"));
    QCOMPARE(box.text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(box.details, details);
    QCOMPARE(main_->Document(), nullptr);
    QCOMPARE(main_->ElementsModel().rowCount(), 0);
    QCOMPARE(source_->Text(), text);  // still there for the next showing
  }

  // Format indents an object; anything else warns and leaves the memo as it was.
  void formatWritesOnlyAnObject_data() { okAndFormat_data(); }
  void formatWritesOnlyAnObject() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    source_->Json->setPlainText(text);
    RecordedBoxes recorded;
    QTest::mouseClick(source_->PngSpeedButton3, Qt::LeftButton);
    if (details.isEmpty()) {
      QVERIFY(recorded.boxes.empty());
      QCOMPARE(source_->Json->toPlainText(), QStringLiteral("{\"a\": [\n  1,\n  {\"b\": 2}\n]}"));
      return;
    }
    QCOMPARE(recorded.boxes.size(), std::size_t{1});
    QCOMPARE(recorded.boxes[0].text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(recorded.boxes[0].details, details);
    QCOMPARE(source_->Json->toPlainText(), text);
  }

  // The same refusal from every way a text can take: typed or pasted large,
  // loaded at once or in the background, formatted at once or in the background.
  void aLargeTextIsRefusedAlike_data() {
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<bool>("background");
    QTest::newRow("typed, at once") << false << false;
    QTest::newRow("typed, in the background") << false << true;
    QTest::newRow("pasted large, at once") << true << false;
    QTest::newRow("pasted large, in the background") << true << true;
  }
  void aLargeTextIsRefusedAlike() {
    QFETCH(bool, pasted);
    QFETCH(bool, background);
    const std::string text = "[\"" + std::string(100, 'x') + "\"]\n";
    const QString details = Refusal("a JSON array", 1, 1, "[\"xxxxxxxx");
    source_->SetLargeTextThreshold(pasted ? 50 : SIZE_MAX);
    if (background) {
      main_->SetBackgroundThreshold(0);
      source_->SetBackgroundFormatThreshold(0);
    }
    if (pasted) {
      SetClipboardBytes(text);
      source_->PngSpeedButton5Click();
      QVERIFY(source_->ShowsLargeText());
    } else {
      source_->Json->setPlainText(QString::fromStdString(text));
    }

    RecordedBoxes recorded;
    source_->PngSpeedButton3Click();
    QTRY_VERIFY(!source_->Formatting());
    QCOMPARE(recorded.boxes.size(), std::size_t{1});
    QCOMPARE(recorded.boxes[0].details, details);
    QCOMPARE(source_->TextBytes(), text);

    main_->LoadDocument(QLatin1String(kShown));
    WhenModal(source_, [this] { source_->PngSpeedButton2->click(); });
    main_->PngSpeedButton1Click();
    QTRY_VERIFY(!main_->Loading());
    QCOMPARE(recorded.boxes.size(), std::size_t{2});
    QCOMPARE(recorded.boxes[1].text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(recorded.boxes[1].details, details);
    QCOMPARE(main_->Document(), nullptr);
    QCOMPARE(main_->ElementsModel().rowCount(), 0);
  }

  // "Show in source" puts the cursor on the value that is not an object.
  void showInSourceMarksTheValue() {
    const QString text = QStringLiteral("{\"a\": 1}\n  {\"b\": 2}");
    RecordedBoxes recorded;
    MessageBoxes::SetNextExtraAnswer(true);
    int cursor = -1;
    WhenModal(source_, [&] {
      source_->Json->setPlainText(text);
      source_->PngSpeedButton2->click();
      WhenModal(source_, [&] {
        cursor = source_->Json->textCursor().position();
        source_->PngSpeedButton1->click();
      });
    });
    main_->PngSpeedButton1Click();
    QCOMPARE(recorded.boxes.size(), std::size_t{1});
    QCOMPARE(recorded.boxes[0].extra_button, vantory::kShowInSourceCaption);
    QCOMPARE(cursor, text.indexOf(QLatin1String("{\"b\"")));
  }

 private:
  void Ok(const QString& text) {
    WhenModal(source_, [this, text] {
      source_->Json->setPlainText(text);
      QTest::mouseClick(source_->PngSpeedButton2, Qt::LeftButton);
    });
    QTest::mouseClick(main_->PngSpeedButton1, Qt::LeftButton);
    QTRY_VERIFY(!source_->isVisible());
  }

  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;  // owned by main_
};

VANTORY_TEST_MAIN(SourceOneObjectTest)
#include "source_one_object_test.moc"
