// Large strict texts are indexed on the loading thread; anything else is
// parsed in full as before, with the same errors, and the window told why.
#include <ujson/ujson.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

#include "load/background_load.h"
#include "logic_test_support.h"

using vantory::BackgroundLoad;
using vantory::LoadOutcome;

namespace {

// Writes bytes to a file in the shared temporary directory and returns its full path; the file
// closes when the QFile leaves scope. A file that cannot be opened ends the whole run through
// qFatal.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write");
  file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return file.fileName();
}

LoadOutcome Finish(BackgroundLoad& load) {
  // The spy is made before Start so that a Finished signal sent during Start is still caught; in
  // that case the spy is not empty and no wait happens.
  QSignalSpy finished(&load, &BackgroundLoad::Finished);
  load.Start();
  // Up to twenty seconds for the loading thread; past that the run aborts rather than reading an
  // outcome that is not ready.
  if (finished.isEmpty() && !finished.wait(20000)) qFatal("the load never finished");
  return load.TakeOutcome();
}

// index_from goes to SetIndexFrom: 0 lets every strict file be indexed, 8 is above the 7 bytes of
// the small file so it is parsed, and kNeverIndex always parses.
LoadOutcome LoadFile(const QString& path, std::size_t index_from) {
  auto load = BackgroundLoad::FromFile(path);
  load->SetIndexFrom(index_from);
  return Finish(*load);
}

// Deleter that lets a unique_ptr close a C stream with fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

class IndexedLoadTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function, so each load starts with the UTF-8 code page.
  void init() { ujson::SetActiveCodePage(ujson::CodePage::kUtf8); }

  void aLargeStrictFileIsIndexed_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("sequence");
    QTest::addColumn<int>("count");
    QTest::newRow("object") << QByteArray(R"({"a":[1,2,3],"b":{"c":"d"}})") << false << 2;
    // The blank line adds no item, so three lines give three items.
    QTest::newRow("JSON Lines") << QByteArray("{\"n\":1}\n\n{\"n\":2}\n[3]\n") << true << 3;
    // A scalar root has no children; the spaces around it still leave the text strict.
    QTest::newRow("a scalar") << QByteArray("  12.50  ") << false << 0;
  }
  void aLargeStrictFileIsIndexed() {
    QFETCH(QByteArray, text);
    QFETCH(bool, sequence);
    QFETCH(int, count);
    const LoadOutcome outcome = LoadFile(WriteFile(dir_, "strict.json", text.toStdString()), 0);
    // An indexed load hands over only the index: no parsed document and no note.
    QVERIFY(outcome.document == nullptr);
    QVERIFY(outcome.indexed != nullptr);
    QVERIFY(outcome.note.isEmpty());
    QCOMPARE(outcome.indexed->IsSequence(), sequence);
    QCOMPARE(outcome.indexed->Count(outcome.indexed->Root()), std::size_t(count));
  }

  void aSmallerFileIsParsedAsBefore() {
    const QString path = WriteFile(dir_, "small.json", R"({"a":1})");
    const LoadOutcome outcome = LoadFile(path, 8);
    QVERIFY(outcome.indexed == nullptr);
    QVERIFY(outcome.document != nullptr);
    QVERIFY(outcome.note.isEmpty());
  }

  // The lenient dialect is read by the full parse from the same mapping, and
  // the status bar says where the text stopped being strict.
  void lenientTextFallsBackToTheFullParse() {
    const QString path = WriteFile(dir_, "lenient.json", "{\"a\":1,\n // a comment\n b:'x'}");
    const LoadOutcome outcome = LoadFile(path, 0);
    QVERIFY(outcome.indexed == nullptr);
    QVERIFY(outcome.document != nullptr);
    // The comment is dropped and the bare key and single-quoted string come back as strict JSON.
    QCOMPARE(QString::fromStdString(outcome.document->AsText()),
             QStringLiteral(R"({"a":1,"b":"x"})"));
    QCOMPARE(outcome.note, QStringLiteral("Opened with a full parse: the text is not strict JSON "
                                          "from line 2, column 2."));
  }

  // Invalid text gets the full parse's own message and place, as it did
  // without an index.
  void invalidTextFailsAsTheFullParseSays() {
    const QString path = WriteFile(dir_, "bad.json", "[1,\n2]]");
    const LoadOutcome indexed = LoadFile(path, 0);
    // The same file read with no index gives the message and offset that the indexed attempt must
    // repeat.
    const LoadOutcome parsed = LoadFile(path, vantory::kNeverIndex);
    QVERIFY(indexed.failure.has_value());
    QCOMPARE(indexed.failure->message, parsed.failure->message);
    QCOMPARE(indexed.failure->offset, parsed.failure->offset);
    // A failed load still hands back the text it read.
    QCOMPARE(indexed.text, std::string("[1,\n2]]"));
    QVERIFY(indexed.indexed == nullptr);
  }

  void standardInputIsIndexedToo() {
    const QString path = WriteFile(dir_, "stream.json", "[1,\"two\",{\"three\":3}]\n");
    // Opened in binary mode; FileCloser closes it when the test ends, after the load has finished.
    const std::unique_ptr<std::FILE, FileCloser> stream(
        std::fopen(QFile::encodeName(path).constData(), "rb"));
    auto load = BackgroundLoad::FromStream(stream.get());
    load->SetIndexFrom(0);
    const LoadOutcome outcome = Finish(*load);
    QVERIFY(outcome.indexed != nullptr);
    const auto& shown = *outcome.indexed;
    QCOMPARE(shown.Count(shown.Root()), std::size_t{3});
    // Child 1 is the string, and its value text keeps the JSON quotes.
    QCOMPARE(
        ujson::TJSONObject::ValueText(shown.ReadValue(shown.Child(shown.Root(), 1).value).value),
        std::string(R"("two")"));
  }

  // The index outlives the load that made it: the mapping goes with it.
  void theIndexKeepsItsTextAlive() {
    std::shared_ptr<const vantory::ShownDocument> shown;
    {
      const QString path = WriteFile(dir_, "kept.json", R"({"key":"value"})");
      shown = LoadFile(path, 0).indexed;
      // The file is removed while the index lives, so the key below is read from the mapping the
      // index holds.
      QVERIFY(QFile::remove(path));
    }
    const vantory::ChildRef child = shown->Child(shown->Root(), 0);
    QCOMPARE(shown->Key(shown->Root(), child), std::string_view("key"));
  }

  void cancelHandsOverNothing() {
    std::string text = "[";
    for (int i = 0; i < 300000; ++i) text += std::to_string(i) + ",";
    text += "0]";
    auto load = BackgroundLoad::FromFile(WriteFile(dir_, "big.json", text));
    load->SetIndexFrom(0);
    // Cancelled before it starts, so the large array is never handed over.
    load->Cancel();
    const LoadOutcome outcome = Finish(*load);
    QVERIFY(outcome.cancelled);
    QVERIFY(outcome.indexed == nullptr);
  }

 private:
  QTemporaryDir dir_;
};

VANTORY_TEST_MAIN(IndexedLoadTest)
#include "indexed_load_test.moc"
