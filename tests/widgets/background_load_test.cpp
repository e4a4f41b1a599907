// Loads off the user-interface thread: the document arrives whole, Cancel keeps
// the old one, a failure after a cancel is reported, and a second load replaces the first.
#include <ujson/ujson.h>

#include <QFile>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "load/background_load.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "widget_test_fixture.h"

using vantory::BackgroundLoad;
using vantory::TfrmMain;
using vantory::testing::RecordedBoxes;

namespace {

// An array of n small objects: big enough that the parser checks for a cancel.
std::string LargeDocument(int n) {
  std::string text = "[";
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ',';
    text += R"({"id":)" + std::to_string(i) + R"(,"name":"item","tags":["a","b"]})";
  }
  return text + "]";
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write");
  file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return file.fileName();
}

QString Shown(const TfrmMain& window) {
  return window.Document() == nullptr ? QString()
                                      : QString::fromStdString(window.Document()->AsText());
}

}  // namespace

class BackgroundLoadTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    main_->LoadDocument(QStringLiteral(R"({"old":1})"));
    main_->SetBackgroundThreshold(0);
  }
  void cleanup() { main_.reset(); }

  void aFileArrivesWholeWithItsTree() {
    const QString path = WriteFile(dir_, "list.json", R"([{"a":1},{"b":2}])");
    main_->OpenFile(path);
    QVERIFY(main_->Loading());
    QVERIFY(main_->LoadProgress->isVisible());
    QTRY_VERIFY(!main_->Loading());
    QVERIFY(!main_->LoadProgress->isVisible());
    QCOMPARE(Shown(*main_), QStringLiteral(R"([{"a":1},{"b":2}])"));
    QCOMPARE(main_->ElementsModel().rowCount(main_->ElementsModel().index(0, 0)), 2);
    QCOMPARE(main_->windowTitle(), QStringLiteral("list.json \u2014 Vantory"));
  }

  void cancelKeepsTheDocumentShown() {
    const QString path = WriteFile(dir_, "big.json", LargeDocument(400000));
    main_->OpenFile(path);
    QTest::mouseClick(main_->CancelLoadButton, Qt::LeftButton);
    QTRY_VERIFY(!main_->Loading());
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"old":1})"));
  }

  void aSecondLoadReplacesTheFirst() {
    main_->OpenFile(WriteFile(dir_, "first.json", LargeDocument(400000)));
    main_->OpenFile(WriteFile(dir_, "second.json", "[2]"));
    QTRY_VERIFY(!main_->Loading());
    QCOMPARE(Shown(*main_), QStringLiteral("[2]"));
    QCOMPARE(main_->windowTitle(), QStringLiteral("second.json \u2014 Vantory"));
  }

  void aFailureAfterACancelIsReportedAndKeepsTheDocument() {
    main_->OpenFile(WriteFile(dir_, "big.json", LargeDocument(400000)));
    main_->CancelLoad();
    QTRY_VERIFY(!main_->Loading());
    RecordedBoxes boxes;
    main_->OpenFile(WriteFile(dir_, "bad.json", "[1,\n2]]"));
    QTRY_VERIFY(!main_->Loading());
    QCOMPARE(boxes.boxes.size(), size_t{1});
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Invalid JSON object"));
    QCOMPARE(boxes.boxes[0].details,
             QStringLiteral("Line 2, column 3: Unexpected text after the value\nNear: \"]\""));
    QCOMPARE(Shown(*main_), QStringLiteral(R"({"old":1})"));
  }

  void theLoadReportsProgressAndCancelFreesIt() {
    auto load = BackgroundLoad::FromBytes(LargeDocument(400000));
    QSignalSpy progress(load.get(), &BackgroundLoad::Progress);
    QSignalSpy finished(load.get(), &BackgroundLoad::Finished);
    load->Start();
    QVERIFY(finished.wait(60000));
    const vantory::LoadOutcome outcome = load->TakeOutcome();
    QVERIFY(outcome.document != nullptr);
    QVERIFY(progress.size() >= 2);
    QCOMPARE(progress.last().at(0).toLongLong(), progress.last().at(1).toLongLong());

    auto cancelled = BackgroundLoad::FromBytes(LargeDocument(400000));
    cancelled->Cancel();
    QSignalSpy done(cancelled.get(), &BackgroundLoad::Finished);
    cancelled->Start();
    QVERIFY(done.wait(60000));
    const vantory::LoadOutcome nothing = cancelled->TakeOutcome();
    QVERIFY(nothing.cancelled);
    QVERIFY(nothing.document == nullptr);
  }

  void cancelDuringTheParseStopsItsReports_data() { WaysIn(); }
  // Cancelled from the worker at the parser's first report: the parse stops
  // there, reports nothing more, and hands over nothing.
  void cancelDuringTheParseStopsItsReports() {
    QFETCH(QString, way);
    const std::unique_ptr<BackgroundLoad> load = MakeLoad(way, LargeDocument(400000));
    std::atomic<int> reports_after_cancel{0};
    std::atomic<bool> cancelled{false};
    connect(
        load.get(), &BackgroundLoad::Progress, load.get(),
        [&](qint64 done, qint64) {
          if (cancelled) {
            ++reports_after_cancel;
          } else if (done > 0) {
            load->Cancel();
            cancelled = true;
          }
        },
        Qt::DirectConnection);
    QSignalSpy finished(load.get(), &BackgroundLoad::Finished);
    load->Start();
    QVERIFY(finished.wait(60000));
    const vantory::LoadOutcome outcome = load->TakeOutcome();
    QVERIFY(cancelled);
    QCOMPARE(reports_after_cancel.load(), 0);
    QVERIFY(outcome.cancelled);
    QVERIFY(outcome.document == nullptr);
  }

  void cancelAfterTheParseHandsOverNothing_data() { WaysIn(); }
  // A Cancel after the parser's last report, while the worker builds the tree
  // or once it is done, still keeps the document from being handed over.
  void cancelAfterTheParseHandsOverNothing() {
    QFETCH(QString, way);
    const std::unique_ptr<BackgroundLoad> load = MakeLoad(way, LargeDocument(100000));
    connect(
        load.get(), &BackgroundLoad::Finished, load.get(), [&] { load->Cancel(); },
        Qt::DirectConnection);
    QSignalSpy finished(load.get(), &BackgroundLoad::Finished);
    load->Start();
    QVERIFY(finished.wait(60000));
    const vantory::LoadOutcome outcome = load->TakeOutcome();
    QVERIFY(outcome.cancelled);
    QVERIFY(outcome.document == nullptr);
  }

 private:
  static void WaysIn() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"file", "bytes", "shared bytes", "stream"}) QTest::newRow(way) << way;
  }

  std::unique_ptr<BackgroundLoad> MakeLoad(const QString& way, const std::string& bytes) {
    if (way == "bytes") return BackgroundLoad::FromBytes(bytes);
    if (way == "shared bytes") {
      return BackgroundLoad::FromSharedBytes(
          QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    const QString path = WriteFile(dir_, way + ".json", bytes);
    if (way == "file") return BackgroundLoad::FromFile(path);
    stream_.reset(std::fopen(QFile::encodeName(path).constData(), "rb"));
    return BackgroundLoad::FromStream(stream_.get());
  }

  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::unique_ptr<std::FILE, CloseFile> stream_;
  QTemporaryDir dir_;
  std::unique_ptr<TfrmMain> main_;
};

VANTORY_TEST_MAIN(BackgroundLoadTest)
#include "background_load_test.moc"
