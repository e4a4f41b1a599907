// Every way into the main window: file, standard input, drop, reload, recent files, and their
// failures.
#include <ujson/ujson.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <cstdio>
#include <memory>

#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "source_window/frm_source.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::MessageBoxes;
using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::testing::RecordedBoxes;

namespace {

constexpr char kStdinChild[] = "VANTORY_TEST_STDIN_CHILD";

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
  return path;
}

QString TopCaption(const TfrmMain& window) {
  return window.ElementsModel().index(0, 0).data().toString();
}

// The compact text of the document shown.
QString Shown(const TfrmMain& window) {
  return window.Document() == nullptr ? QString()
                                      : QString::fromStdString(window.Document()->AsText());
}

void Drop(TfrmMain& window, QMimeData& data) {
  const QPoint centre = window.rect().center();
  QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
}

}  // namespace

class WaysInTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    QSettings().clear();
    main_ = std::make_unique<TfrmMain>();
    source_ = new TfrmSource(main_.get());
    main_->SetSourceWindow(source_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
  }
  void cleanup() { main_.reset(); }

  void opensAFileByPath() {
    RecordedBoxes boxes;
    const QString path = WriteFile(dir_.filePath("list.json"), R"([{"a":1},[2],"x"])");
    QVERIFY(main_->OpenFile(path));
    QVERIFY(boxes.boxes.empty());
    QCOMPARE(TopCaption(*main_), QStringLiteral("JSON Array"));
    QCOMPARE(main_->ElementsModel().ImageIndex(main_->ElementsModel().index(0, 0)), 1);
    QCOMPARE(main_->windowTitle(), QStringLiteral("list.json \u2014 Vantory"));
    QCOMPARE(main_->CurrentFile(), QFileInfo(path).absoluteFilePath());
    // Home selects the root; Ctrl+C copies the whole document as compact JSON.
    main_->Elements->setFocus();
    QTest::keyClick(main_->Elements, Qt::Key_Home);
    QTest::keyClick(main_->Elements, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(R"([{"a":1},[2],"x"])"));
    QCOMPARE(main_->ValuesModel().rowCount(), 3);
  }

  void showsEveryKindOfTopLevelValue_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("pane");
    // Ctrl+C on the root node: the document as compact JSON.
    QTest::addColumn<QString>("copied");
    QTest::newRow("string") << QByteArray(" \"hi\" ") << "JSON Value" << QStringList{"=hi"}
                            << "\"hi\""
                            << "\"hi\"";
    QTest::newRow("number") << QByteArray("2.5") << "JSON Value" << QStringList{"=2.5"} << "2.5"
                            << "2.5";
    QTest::newRow("null") << QByteArray("null // nothing") << "JSON Value" << QStringList{""}
                          << "null"
                          << "null";
    QTest::newRow("JSON Lines") << QByteArray("{\"a\":1}\n[true]\n7\n") << "JSON Lines"
                                << QStringList{"[0]=<Object>", "[1]=<Array>", "[2]=7"}
                                << "{\"a\": 1}\r\n[true]\r\n7"
                                << "{\"a\":1}\n[true]\n7";
  }
  void showsEveryKindOfTopLevelValue() {
    QFETCH(QByteArray, text);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);
    QFETCH(QString, pane);
    QFETCH(QString, copied);
    QVERIFY(main_->OpenFile(WriteFile(dir_.filePath("top.json"), text)));
    QCOMPARE(TopCaption(*main_), caption);
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    QStringList shown;
    const vantory::ValueListModel& values = main_->ValuesModel();
    for (int row = 0; row < values.rowCount(); ++row) {
      shown << values.index(row, 0).data().toString() + "=" +
                   values.index(row, 1).data().toString();
    }
    if (rows == QStringList{""}) rows = QStringList{"="};
    QCOMPARE(shown, rows);
    QCOMPARE(QString::fromStdString(main_->Json->Text()), pane);
    main_->Elements->setFocus();
    QTest::keyClick(main_->Elements, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), copied);
  }

  void badFilesKeepTheDocumentShown_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "gone.json" << QByteArray() << "The file does not exist.";
    QTest::newRow("folder") << "folder" << QByteArray() << "It is a folder, not a file.";
    QTest::newRow("empty") << "empty.json" << QByteArray("") << "The file is empty.";
    QTest::newRow("binary")
        << "a.bin" << QByteArray("\0\1\2", 3)
        << "It is a binary file, not JSON text: it has NUL bytes before any JSON.";
  }
  void badFilesKeepTheDocumentShown() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QVERIFY(main_->OpenFile(WriteFile(dir_.filePath("good.json"), R"({"keep":1})")));
    const QString path = dir_.filePath(name);
    QFile::remove(path);
    if (name == "folder") QDir(dir_.path()).mkpath(name);
    if (!content.isNull()) WriteFile(path, content);
    RecordedBoxes boxes;
    QVERIFY(!main_->OpenFile(path));
    QCOMPARE(boxes.boxes.size(), size_t{1});
    QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Vantory"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Cannot open ") + path);
    QCOMPARE(boxes.boxes[0].details, reason);
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"keep":1})"));
    QCOMPARE(main_->windowTitle(), QStringLiteral("good.json \u2014 Vantory"));
  }

  void syntaxErrorsPointAtTheFaultAndKeepTheDocument() {
    QVERIFY(main_->OpenFile(WriteFile(dir_.filePath("good.json"), R"({"keep":1})")));
    RecordedBoxes boxes;
    QVERIFY(!main_->OpenFile(WriteFile(dir_.filePath("bad.json"), "{\"a\":1}\r\n]")));
    QCOMPARE(boxes.boxes.size(), size_t{1});
    QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Warning"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Invalid JSON object"));
    QVERIFY2(boxes.boxes[0].details.startsWith(QStringLiteral("Line 2, column 1: ")),
             qPrintable(boxes.boxes[0].details));
    QCOMPARE(boxes.boxes[0].extra_button, QStringLiteral("Show in source"));
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"keep":1})"));
  }

  void showInSourcePutsTheCursorOnTheFault_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");  // in UTF-16 units: the emoji takes two
    QTest::newRow("ASCII") << "b" << 7;
    QTest::newRow("after é, € and an emoji") << QStringLiteral(u"é€\U0001F600") << 10;
  }
  void showInSourcePutsTheCursorOnTheFault() {
    QFETCH(QString, key);
    QFETCH(int, column);
    RecordedBoxes boxes;
    MessageBoxes::SetNextExtraAnswer(true);
    bool checked = false;
    int line = 0;
    int cursor_column = 0;
    vantory::testing::WhenModal(source_, [&] {
      const QTextCursor cursor = source_->Json->textCursor();
      line = cursor.blockNumber();
      cursor_column = cursor.positionInBlock();
      checked = true;
      source_->PngSpeedButton1->click();  // Cancel
    });
    const QString text = QStringLiteral("[1,\n  {\"") + key + QStringLiteral("\" 2}]");
    QVERIFY(!main_->OpenFile(WriteFile(dir_.filePath("bad.json"), text.toUtf8())));
    QVERIFY(checked);
    QCOMPARE(line, 1);
    QCOMPARE(cursor_column, column);  // the 2 where the colon belongs
    QCOMPARE(source_->Text(), text);
    QCOMPARE(main_->Json->Text(), std::string());
  }

  void conversionErrorsNameTheirPlace() {
    RecordedBoxes boxes;
    QVERIFY(!main_->OpenFile(WriteFile(dir_.filePath("esc.json"), "{\n\"a\":\"\\u12G4\"}")));
    QCOMPARE(boxes.boxes.size(), size_t{1});
    QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Vantory"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("'$12G4' is not a valid integer value."));
    QCOMPARE(boxes.boxes[0].details, QStringLiteral("Line 2, column 8."));
  }

  void dropsAFileOrText() {
    const QString path = WriteFile(dir_.filePath("dropped.json"), R"({"d":[1]})");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    Drop(*main_, file);
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"d":[1]})"));
    QCOMPARE(main_->windowTitle(), QStringLiteral("dropped.json \u2014 Vantory"));
    QMimeData text;
    text.setText(QStringLiteral("[\"t\"]"));
    Drop(*main_, text);
    QCOMPARE(Shown(*main_), QStringLiteral(R"(["t"])"));
    QCOMPARE(main_->windowTitle(), QStringLiteral("Vantory"));
  }

  void reloadReadsTheFileAgain() {
    const QString path = WriteFile(dir_.filePath("r.json"), "[1]");
    QVERIFY(main_->OpenFile(path));
    WriteFile(path, "[1,2]");
    QVERIFY(main_->ReloadAction->shortcut() == QKeySequence(Qt::Key_F5));
    main_->ReloadAction->trigger();
    QCOMPARE(Shown(*main_), QStringLiteral("[1,2]"));
  }

  void recentFilesReopenAndForgetFilesThatHaveGone() {
    const QString first = WriteFile(dir_.filePath("first.json"), "[1]");
    const QString second = WriteFile(dir_.filePath("second.json"), "[2]");
    QVERIFY(main_->OpenFile(first));
    QVERIFY(main_->OpenFile(second));
    QList<QAction*> actions = main_->RecentMenu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), second);
    actions[1]->trigger();
    QCOMPARE(Shown(*main_), QStringLiteral("[1]"));
    QCOMPARE(main_->RecentMenu->actions()[0]->text(), first);

    QFile::remove(second);
    RecordedBoxes boxes;
    main_->RecentMenu->actions()[1]->trigger();
    QCOMPARE(boxes.boxes.size(), size_t{1});
    QCOMPARE(boxes.boxes[0].details, QStringLiteral("The file does not exist."));
    QCOMPARE(main_->RecentMenu->actions().size(), 1);
    QCOMPARE(Shown(*main_), QStringLiteral("[1]"));
  }

  void readsStandardInputThroughAPipe() {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kStdinChild, "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    child.write("{\"z\":[1,2]}");
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("JSON Object {\"z\":[1,2]}\n"));
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;
};

// The child of the standard input test reads its input as "vantory -" does and reports what it
// shows.
std::optional<int> RunStdinChild() {
  if (!qEnvironmentVariableIsSet(kStdinChild)) return std::nullopt;
  TfrmMain window;
  window.OpenStandardInput();
  while (window.Loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  if (window.Document() == nullptr) return 1;
  std::printf("%s %s\n", qPrintable(TopCaption(window)), window.Document()->AsText().c_str());
  return 0;
}

VANTORY_TEST_MAIN_WITH_CHILD(WaysInTest, RunStdinChild)

#include "ways_in_test.moc"
