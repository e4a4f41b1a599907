// The main window keeps its file: Save As and Export Node write through the
// window and report a failure, and a file changed on disk is offered again,
// or read again at once, keeping the place; a deleted or broken file keeps
// the document shown.
#include <ujson/ujson.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "main_window/files/reload_bar.h"
#include "main_window/files/save_commands.h"
#include "main_window/files/watch_commands.h"
#include "main_window/frm_main.h"
#include "model/document_path.h"
#include "model/element_tree_model.h"
#include "view/document_view.h"
#include "widget_test_fixture.h"

using vantory::SaveFormat;
using vantory::TfrmMain;
using vantory::testing::RecordedBoxes;

namespace {

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
}

QString Shown(const TfrmMain& window) {
  return window.Document() == nullptr ? QString()
                                      : QString::fromStdString(window.Document()->AsText());
}

QString ShownPath(const TfrmMain& window) { return vantory::JsonPathText(window.View().Path()); }

// Selects the top node's child at row.
void SelectChild(TfrmMain& window, int row) {
  const QModelIndex child = window.ElementsModel().index(row, 0, window.View().TopIndex());
  window.View().SelectNode(window.ElementsModel().NodeOf(child));
}

// Replaces the file as editors save: a new file renamed over it.
void ReplaceByRename(const QString& path, const QByteArray& bytes) {
  const QString temporary = WriteFile(path + QStringLiteral(".new"), bytes);
  QVERIFY(QFile::remove(path));
  QVERIFY(QFile::rename(temporary, path));
}

}  // namespace

class KeepFileTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    source_ = vantory::testing::CreateWindows(main_);
    main_->Watches().Watch().SetSettleMilliseconds(20);
    main_->Watches().ReloadAutomaticallyAction->setChecked(false);
  }
  void cleanup() { main_.reset(); }

  void saveAsAndExportNodeWriteTheirText() {
    const QTemporaryDir dir;
    QVERIFY(main_->OpenFile(WriteFile(dir.filePath("in.json"), "{b: [1, 2.50], c: \"\xc3\xa9\"}")));
    QVERIFY(main_->Saves().SaveAsAction->shortcut() ==
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QSignalSpy ended(&main_->Saves(), &vantory::SaveCommands::Ended);
    QVERIFY(main_->Saves().SaveDocument(dir.filePath("out.json"), SaveFormat::kCompact));
    QVERIFY(ended.wait());
    QCOMPARE(ReadAll(dir.filePath("out.json")), QByteArray("{\"b\":[1,2.5],\"c\":\"\xc3\xa9\"}"));

    SelectChild(*main_, 0);
    QVERIFY(main_->Saves().ExportNode(dir.filePath("b.json"), SaveFormat::kIndented));
    QVERIFY(ended.wait());
    QCOMPARE(ReadAll(dir.filePath("b.json")), QByteArray("[\r\n  1,\r\n  2.5\r\n]"));
    QVERIFY(main_->Saves().ExportNode(dir.filePath("b.jsonl"), SaveFormat::kJsonLines));
    QVERIFY(ended.wait());
    QCOMPARE(ReadAll(dir.filePath("b.jsonl")), QByteArray("1\n2.5\n"));
  }

  void aFailedSaveSaysWhyAndKeepsTheOldFile() {
    const QTemporaryDir dir;
    QVERIFY(main_->OpenFile(WriteFile(dir.filePath("in.json"), "[1]")));
    RecordedBoxes boxes;
    QSignalSpy ended(&main_->Saves(), &vantory::SaveCommands::Ended);
    QVERIFY(main_->Saves().SaveDocument(dir.path(), SaveFormat::kIndented));
    QVERIFY(ended.wait());
    QCOMPARE(boxes.boxes.size(), size_t{1});
    QCOMPARE(boxes.boxes[0].text,
             QStringLiteral("%1 was not saved.").arg(QDir::toNativeSeparators(dir.path())));
    QCOMPARE(boxes.boxes[0].details, QStringLiteral("It is a folder."));
  }

  void theSourceWindowSavesItsTextAsItStands() {
    const QTemporaryDir dir;
    source_->Json->setPlainText(QStringLiteral("{a: 1, // caf\u00e9\n b: [2,]}"));
    QVERIFY(source_->SaveTextAs(dir.filePath("source.json")));
    QCOMPARE(ReadAll(dir.filePath("source.json")), QByteArray("{a: 1, // caf\xc3\xa9\n b: [2,]}"));
    RecordedBoxes boxes;
    QVERIFY(!source_->SaveTextAs(dir.path()));
    QCOMPARE(boxes.boxes.size(), size_t{1});
    QCOMPARE(boxes.boxes[0].details, QStringLiteral("It is a folder."));
  }

  void aChangedFileIsOfferedAndReadAgainInPlace() {
    const QTemporaryDir dir;
    const QString path = WriteFile(dir.filePath("w.json"), R"({"a": 1, "b": {"c": 2}})");
    QVERIFY(main_->OpenFile(path));
    SelectChild(*main_, 0);
    QCOMPARE(ShownPath(*main_), QStringLiteral("$.b"));

    WriteFile(path, R"({"a": 1, "b": {"c": 3}})");
    QTRY_VERIFY(main_->FileChangedBar->isVisibleTo(main_.get()));
    QCOMPARE(main_->FileChangedBar->Message->text(), QStringLiteral("The file has changed."));
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"a":1,"b":{"c":2}})"));
    main_->FileChangedBar->ReloadButton->click();
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"a":1,"b":{"c":3}})"));
    QCOMPARE(ShownPath(*main_), QStringLiteral("$.b"));
    QVERIFY(!main_->FileChangedBar->isVisibleTo(main_.get()));
  }

  void reloadingAutomaticallyFollowsReplacementsAndKeepsTheDocumentOfABrokenFile() {
    const QTemporaryDir dir;
    const QString path = WriteFile(dir.filePath("w.json"), R"({"a": [1], "b": {"c": 2}})");
    QVERIFY(main_->OpenFile(path));
    main_->Watches().ReloadAutomaticallyAction->setChecked(true);
    QVERIFY(QSettings().value(QStringLiteral("View/ReloadAutomatically")).toBool());
    SelectChild(*main_, 1);
    QCOMPARE(ShownPath(*main_), QStringLiteral("$.b"));

    // Twice: the watch must follow the file that replaced the first.
    ReplaceByRename(path, R"({"b": {"c": 3}})");
    QTRY_COMPARE(Shown(*main_), QStringLiteral(R"({"b":{"c":3}})"));
    QCOMPARE(ShownPath(*main_), QStringLiteral("$.b"));
    ReplaceByRename(path, R"({"b": {"c": 4}})");
    QTRY_COMPARE(Shown(*main_), QStringLiteral(R"({"b":{"c":4}})"));
    QVERIFY(!main_->FileChangedBar->isVisibleTo(main_.get()));

    RecordedBoxes boxes;
    WriteFile(path, R"({"b": )");
    QTRY_VERIFY(main_->FileChangedBar->isVisibleTo(main_.get()));
    QVERIFY(main_->FileChangedBar->Message->text().startsWith(
        QStringLiteral("The file could not be read again: ")));
    QVERIFY(main_->FileChangedBar->Message->text().endsWith(
        QStringLiteral(" The document shown is kept.")));
    QVERIFY(boxes.boxes.empty());
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"b":{"c":4}})"));

    QVERIFY(QFile::remove(path));
    QTRY_COMPARE(main_->FileChangedBar->Message->text(),
                 QStringLiteral("The file has been deleted. The document shown is kept."));
    QVERIFY(!main_->FileChangedBar->ReloadButton->isVisibleTo(main_->FileChangedBar));
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"b":{"c":4}})"));
    QVERIFY(boxes.boxes.empty());
  }

 private:
  std::unique_ptr<TfrmMain> main_;
  vantory::TfrmSource* source_ = nullptr;
};

VANTORY_TEST_MAIN(KeepFileTest)
#include "keep_file_test.moc"
