// Saving: the bytes of each format for documents of every kind, read back and
// written again unchanged, and the failures that must leave the old file as
// it was, with no temporary file behind.
#include <ujson/ujson.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "logic_test_support.h"
#include "save/atomic_save.h"
#include "save/background_save.h"
#include "save/save_format.h"

using namespace std::string_literals;
using vantory::SaveFormat;

// This registers SaveFormat with Qt's metatype system so it can be a column in the data-driven
// tests.
Q_DECLARE_METATYPE(SaveFormat)

namespace {

// Every failure case expects exactly these bytes to remain in the target file.
const QByteArray kOldBytes = QByteArrayLiteral("{\"old\": true}\r\n");

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // An unreadable file gives a marker, not empty bytes, so a failed comparison shows why.
  if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<missing>");
  return file.readAll();
}

void WriteOld(const QString& path) {
  QFile file(path);
  // qFatal stops the run, because every later check compares against the old bytes written here.
  if (!file.open(QIODevice::WriteOnly) || file.write(kOldBytes) != kOldBytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// Saves document (or its root's first child) in format and gives the file's bytes.
QByteArray Saved(const ujson::TJSONDocument& document, SaveFormat format, const QString& path) {
  const vantory::SaveSource source{&document.Root(), document.IsSequence()};
  // The writer lambda streams the save text into the sink that SaveAtomically provides.
  const vantory::SaveResult result = vantory::SaveAtomically(
      path, [&](const ujson::TextSink& sink) { return WriteSaveText(source, format, sink); });
  // A failed save returns its error inside a marker, so QCOMPARE prints it next to the expected
  // bytes.
  if (!result.saved) return QByteArrayLiteral("<not saved: ") + result.error.toUtf8() + '>';
  return ReadAll(path);
}

// A text that never ends, in pieces of 64 KB.
bool Endless(const ujson::TextSink& sink) {
  // The piece is 1 << 16 = 65536 bytes.
  const std::string piece(std::size_t{1} << 16, 'x');
  // The loop runs until the sink refuses a piece. Endless then returns false, so the writer never
  // reports success.
  while (sink(piece)) {
  }
  return false;
}

// Runs save in a child process changed by prepare (another user, a file size
// limit) and gives what it reported.
QString SaveInChild(const std::function<void()>& prepare, const QString& path,
                    const vantory::WriteText& write) {
  int channel[2];
  // The pipe carries the child's report back to the parent.
  if (::pipe(channel) != 0) return QStringLiteral("no pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // prepare changes only the child, so the test process keeps its own user and limits.
    prepare();
    const vantory::SaveResult result = vantory::SaveAtomically(path, write);
    const QByteArray report = result.saved ? QByteArrayLiteral("saved") : result.error.toUtf8();
    // The child leaves with _exit after writing its report. Exit code 3 marks a report that could
    // not be written.
    if (::write(channel[1], report.constData(), static_cast<size_t>(report.size())) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(channel[1]);
  QByteArray report;
  char buffer[256];
  // The parent closed its write end, so this loop ends at EOF once the child exits.
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, got);
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return QString::fromUtf8(report);
}

}  // namespace

class SaveTest : public QObject {
  Q_OBJECT

 private slots:
  void formatsWriteTheLibrarysBytes_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<SaveFormat>("format");
    QTest::addColumn<QByteArray>("expected");

    // The lenient input has a comment, an unquoted key, ';', '=>' and '=' separators, single
    // quotes and a trailing comma. The expected bytes are plain JSON.
    const QByteArray lenient = "// settings\n{a: 1; 'b' => 'x y', c = [true, null], }";
    QTest::newRow("lenient, compact")
        << lenient << SaveFormat::kCompact << QByteArray(R"({"a":1,"b":"x y","c":[true,null]})");
    // Indented output uses CRLF line breaks, a two-space indent, and no line break at the end.
    QTest::newRow("lenient, indented")
        << lenient << SaveFormat::kIndented
        << QByteArray(
               "{\r\n  \"a\": 1,\r\n  \"b\": \"x y\",\r\n  \"c\": [\r\n    true,\r\n"
               "    null\r\n  ]\r\n}");

    // 1.50 becomes 1.5 and -0.0 becomes 0. The 20-digit integer and 1E15 are kept as written, and
    // 0x1F is written as 31.
    const QByteArray numbers = "[1.50, 12345678901234567890, -0.0, 1E15, 0x1F]";
    QTest::newRow("exact numbers, compact")
        << numbers << SaveFormat::kCompact << QByteArray("[1.5,12345678901234567890,0,1E15,31]");

    const QByteArray non_ascii = "{\"ключ\": \"日本語 €\", \"e\\u00e9\": \"\\u20ac\"}";
    QTest::newRow("non-ASCII, compact")
        << non_ascii << SaveFormat::kCompact << QByteArray("{\"ключ\":\"日本語 €\",\"eé\":\"€\"}");

    // Bytes that are not valid UTF-8 pass through unchanged.
    const QByteArray invalid_utf8 = "[\"a\xff\xfe\", \"\xc3\"]";
    QTest::newRow("invalid UTF-8 kept, compact")
        << invalid_utf8 << SaveFormat::kCompact << QByteArray("[\"a\xff\xfe\",\"\xc3\"]");
    // As JSON Lines, each array element is written on its own line, ending in LF.
    QTest::newRow("array as JSON Lines")
        << invalid_utf8 << SaveFormat::kJsonLines << QByteArray("\"a\xff\xfe\"\n\"\xc3\"\n");

    const QByteArray lines = "{\"a\": [1, 2]}\n[]\n\"x\"\n";
    QTest::newRow("sequence, JSON Lines")
        << lines << SaveFormat::kJsonLines << QByteArray("{\"a\":[1,2]}\n[]\n\"x\"\n");
    // In compact and indented form, a sequence's values are joined by CRLF with none after the
    // last.
    QTest::newRow("sequence, compact")
        << lines << SaveFormat::kCompact << QByteArray("{\"a\":[1,2]}\r\n[]\r\n\"x\"");
    QTest::newRow("sequence, indented")
        << lines << SaveFormat::kIndented
        << QByteArray("{\"a\": [\r\n  1,\r\n  2\r\n]}\r\n[]\r\n\"x\"");
  }
  void formatsWriteTheLibrarysBytes() {
    QFETCH(QByteArray, input);
    QFETCH(SaveFormat, format);
    QFETCH(QByteArray, expected);
    const QTemporaryDir dir;
    const auto document = ujson::TJSONDocument::Parse(input.toStdString());
    const QByteArray first = Saved(*document, format, dir.filePath(QStringLiteral("first")));
    QCOMPARE(first, expected);
    // Compact and indented output must equal the library's own AsText and AsIndentedText. JSON
    // Lines has no such counterpart here.
    if (format == SaveFormat::kCompact) QCOMPARE(first.toStdString(), document->AsText());
    if (format == SaveFormat::kIndented)
      QCOMPARE(first.toStdString(), document->AsIndentedText(vantory::kSaveIndentStep));
    // What was saved reads back to a document that saves the same bytes.
    const auto again = ujson::TJSONDocument::Parse(first.toStdString());
    QCOMPARE(Saved(*again, format, dir.filePath(QStringLiteral("second"))), first);
  }

  void jsonLinesNeedsItems() {
    const auto object = ujson::TJSONDocument::Parse("{\"a\": 1}");
    const vantory::SaveSource source{&object->Root(), false};
    // A single object that is not a sequence cannot be saved as JSON Lines. WriteSaveText fails
    // even with a sink that accepts everything.
    QVERIFY(!vantory::CanSaveAs(source, SaveFormat::kJsonLines));
    QVERIFY(!vantory::WriteSaveText(source, SaveFormat::kJsonLines,
                                    [](std::string_view) { return true; }));
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.json"));
    WriteOld(path);
    // The writer fails, so the save must not replace the old file.
    const vantory::SaveResult result = vantory::SaveAtomically(path, [&](const auto& sink) {
      return vantory::WriteSaveText(source, SaveFormat::kJsonLines, sink);
    });
    QVERIFY(!result.saved);
    QCOMPARE(ReadAll(path), kOldBytes);
  }

  void failuresKeepTheOldFile_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("a missing folder") << QStringLiteral("missing");
    QTest::newRow("no permission") << QStringLiteral("permission");
    QTest::newRow("disk full") << QStringLiteral("full");
    QTest::newRow("cancelled") << QStringLiteral("cancel");
  }
  void failuresKeepTheOldFile() {
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + QStringLiteral("/target.json");
    WriteOld(path);
    // The writer never ends on its own, so only the failure under test can stop the save.
    const auto write = [](const ujson::TextSink& sink) { return Endless(sink); };
    QString error;
    if (failure == QLatin1String("folder")) {
      // The target path is the folder itself.
      path = folder;
      error = vantory::SaveAtomically(path, write).error;
    } else if (failure == QLatin1String("missing")) {
      // The parent folder "none" does not exist.
      error = vantory::SaveAtomically(folder + QStringLiteral("/none/target.json"), write).error;
    } else if (failure == QLatin1String("permission")) {
      // Root writes every folder; "nobody" cannot write one of root's.
      QVERIFY(QFile::setPermissions(
          folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
      // The user change runs in a child process because setuid cannot be undone in the test
      // process.
      error = SaveInChild(
          [] {
            // Running as root, the child switches to user 65534 and exits with code 2 if that
            // fails.
            if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
          },
          path, write);
    } else if (failure == QLatin1String("full")) {
      // A file size limit fails the writes as a full disk does.
      error = SaveInChild(
          [] {
            ::signal(SIGXFSZ, SIG_IGN);
            // The soft and hard limits are both 1 << 20 = 1 MiB.
            const rlimit limit{1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
          },
          path, write);
    } else {
      std::atomic<bool> cancel{false};
      std::atomic<std::int64_t> written{0};
      const vantory::SaveResult result = vantory::SaveAtomically(
          path,
          [&](const ujson::TextSink& sink) {
            return Endless([&](std::string_view piece) {
              // The wrapper sets cancel once more than 4 << 20 = 4 MiB has been counted in
              // written. That counter is the one handed to SaveAtomically, so the cancel happens
              // in mid-write.
              if (written.load() > (4 << 20)) cancel.store(true);
              return sink(piece);
            });
          },
          &cancel, &written);
      // A cancelled save reports cancelled and carries no error text.
      QVERIFY(result.cancelled);
      QVERIFY(result.error.isEmpty());
    }
    if (failure != QLatin1String("cancel")) {
      // The child reports "saved" on success, so that report counts as a failure of this test too.
      QVERIFY2(!error.isEmpty() && error != QLatin1String("saved"), qPrintable(error));
    }
    QCOMPARE(ReadAll(folder + QStringLiteral("/target.json")), kOldBytes);
    // The folder must still hold only target.json. Hidden and System are included so that a
    // leftover temporary file with a dot name is found as well.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("target.json")});
  }

  void backgroundSaveWritesOnAWorkerAndCancels() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.json"));
    auto document =
        std::shared_ptr<const ujson::TJSONDocument>(ujson::TJSONDocument::Parse("{\"a\": [1, 2]}"));
    // The lambda captures the shared_ptr by value, so the document stays alive while the worker
    // writes.
    vantory::BackgroundSave save(path, [document](const ujson::TextSink& sink) {
      return WriteSaveText({&document->Root(), false}, SaveFormat::kCompact, sink);
    });
    QSignalSpy finished(&save, &vantory::BackgroundSave::Finished);
    save.Start();
    QVERIFY(finished.wait());
    QVERIFY(save.Result().saved);
    QCOMPARE(ReadAll(path), QByteArray("{\"a\":[1,2]}"));

    vantory::BackgroundSave endless(path, Endless);
    QSignalSpy ended(&endless, &vantory::BackgroundSave::Finished);
    endless.Start();
    // This polls until bytes have been written, so Cancel lands during the write.
    QTRY_VERIFY(endless.BytesWritten() > 0);
    endless.Cancel();
    QVERIFY(ended.wait());
    QVERIFY(endless.Result().cancelled);
    // The cancelled save leaves the file from the first save unchanged.
    QCOMPARE(ReadAll(path), QByteArray("{\"a\":[1,2]}"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("target.json")});
  }
};

VANTORY_TEST_MAIN(SaveTest)
#include "save_test.moc"
