// Document files mapped into memory: their bytes, their failures, and the
// pages let go behind the parser.
#include <ujson/ujson.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "load/document_file.h"
#include "load/document_load.h"
#include "load/mapped_file.h"
#include "logic_test_support.h"

using namespace std::string_literals;

namespace vantory {
namespace {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return path;
}

// Resident pages of mapped files, in bytes.
std::size_t ResidentFileBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (line.startsWith("RssFile:")) {
      return line.mid(8).trimmed().split(' ').front().toULongLong() * 1024;
    }
  }
  return 0;
}

// An array of numbers of about the given size.
std::string NumberArray(std::size_t bytes) {
  std::string text = "[";
  while (text.size() < bytes) text += "123456789,";
  text.back() = ']';
  return text;
}

}  // namespace

class MappedFileTest : public QObject {
  Q_OBJECT

 private slots:
  void bytesAsInTheFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mapped");
    QTest::newRow("plain") << QByteArray("{\"a\": [1, 2]}") << QByteArray("{\"a\": [1, 2]}")
                           << true;
    QTest::newRow("UTF-8 mark skipped in place")
        << QByteArray("\xEF\xBB\xBF[\"\xC3\xA9\"]") << QByteArray("[\"\xC3\xA9\"]") << true;
    QTest::newRow("UTF-16 LE converted")
        << QByteArray("\xFF\xFE[\0\xE9\0]\0", 8) << QByteArray("[\xC3\xA9]") << false;
    QTest::newRow("UTF-32 BE converted")
        << QByteArray("\0\0\xFE\xFF\0\0\0[\0\0\0]", 12) << QByteArray("[]") << false;
  }

  void bytesAsInTheFile() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mapped);
    QTemporaryDir dir;
    const auto result = MappedFile::Open(WriteFile(dir, "a.json", content.toStdString()));
    QVERIFY2(result.Ok(), qPrintable(result.failure));
    QCOMPARE(result.file->Bytes(),
             std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QCOMPARE(result.file->IsMapped(), mapped);
    QVERIFY(!result.file->Shrunk());
  }

  void failuresAsWhenRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failure");
    QTest::newRow("missing") << "missing.json"
                             << "The file does not exist.";
    QTest::newRow("folder") << "folder"
                            << "It is a folder, not a file.";
    QTest::newRow("empty") << "empty.json"
                           << "The file is empty.";
    QTest::newRow("FIFO") << "fifo"
                          << "It is a pipe, not a file; use \"vantory -\" for standard input.";
    QTest::newRow("binary")
        << "binary.json"
        << "It is a binary file, not JSON text: it has NUL bytes before any JSON.";
    QTest::newRow("binary after a mark")
        << "marked.json"
        << "It is a binary file, not JSON text: it has NUL bytes before any JSON.";
  }

  void failuresAsWhenRead() {
    QFETCH(QString, name);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QCOMPARE(::mkfifo(qPrintable(dir.filePath("fifo")), 0600), 0);
    WriteFile(dir, "empty.json", "");
    WriteFile(dir, "binary.json",
              "\x7F"
              "ELF\0\0\0{}"s);
    WriteFile(dir, "marked.json", "\xEF\xBB\xBF{\0}"s);
    const QString path = dir.filePath(name);
    const auto result = MappedFile::Open(path);
    QVERIFY(!result.Ok());
    QVERIFY(result.file == nullptr);
    QCOMPARE(result.failure, failure);
    QCOMPARE(ReadDocumentFile(path).failure, failure);
  }

  // A NUL among the first 8000 bytes means a binary file; one after them is
  // the parser's to report, at its line and column, on both ways of reading.
  void theBinaryBoundary_data() {
    QTest::addColumn<int>("nul_at");
    QTest::newRow("just inside") << 7999;
    QTest::newRow("just after") << 8000;
  }
  void theBinaryBoundary() {
    QFETCH(int, nul_at);
    std::string text = "[1,\n" + std::string(static_cast<size_t>(nul_at) - 4, ' ') + '\0' + "]";
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "nul.json", text);
    const auto mapped = MappedFile::Open(path);
    const DocumentBytesResult read = ReadDocumentFile(path);
    if (nul_at < 8000) {
      QVERIFY(!mapped.Ok());
      QCOMPARE(mapped.failure, QStringLiteral("It is a binary file, not JSON text: it has NUL "
                                              "bytes before any JSON."));
      QCOMPARE(read.failure, mapped.failure);
      return;
    }
    QVERIFY(mapped.Ok());
    QVERIFY(read.Ok());
    for (const std::string_view bytes : {mapped.file->Bytes(), std::string_view(read.bytes)}) {
      const LoadResult result = ParseDocumentText(bytes);
      QVERIFY(result.failure.has_value());
      QVERIFY(result.failure->syntax);
      QCOMPARE(result.failure->offset, std::optional<std::size_t>(8000));
      QCOMPARE(result.failure->point.line, int64_t{2});
      QCOMPARE(result.failure->point.column, int64_t{7997});
    }
  }

  void releasedPagesGoAndComeBack() {
    QTemporaryDir dir;
    const std::string text = NumberArray(std::size_t{48} << 20);
    const auto result = MappedFile::Open(WriteFile(dir, "big.json", text));
    QVERIFY(result.Ok());
    MappedFile& file = *result.file;
    std::size_t digits = 0;
    for (const char c : file.Bytes()) digits += c == '9';
    QCOMPARE(digits, (text.size() - 1) / 10);
    const std::size_t resident = ResidentFileBytes();
    file.ReleaseBefore(file.Bytes().size());
    QVERIFY2(ResidentFileBytes() + (std::size_t{40} << 20) < resident,
             qPrintable(QString::number(ResidentFileBytes())));
    QCOMPARE(file.Bytes().substr(0, 11), std::string_view("[123456789,"));
    QCOMPARE(file.Bytes().back(), ']');
  }

  void parseLetsPagesGo() {
    QTemporaryDir dir;
    const std::string text = NumberArray(std::size_t{40} << 20);
    const auto result = MappedFile::Open(WriteFile(dir, "big.json", text));
    QVERIFY(result.Ok());
    const std::size_t before = ResidentFileBytes();
    int reports = 0;
    const ujson::ParseProgress progress =
        result.file->ReleasingProgress([&reports](std::size_t done, std::size_t total) {
          ++reports;
          return done <= total;
        });
    const auto document = ujson::TJSONDocument::Parse(result.file->Bytes(), progress);
    QCOMPARE(static_cast<const ujson::TJSONArray&>(document->Root()).Count(),
             static_cast<int32_t>((text.size() - 1) / 10));
    QVERIFY(reports > 5);
    QVERIFY2(ResidentFileBytes() < before + (std::size_t{6} << 20),
             qPrintable(QString::number(ResidentFileBytes() - before)));
  }

  void fileCutWhileParsed() {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "cut.json", NumberArray(std::size_t{4} << 20));
    const auto result = MappedFile::Open(path);
    QVERIFY(result.Ok());
    QCOMPARE(::truncate(qPrintable(path), 100), 0);
    QVERIFY(result.file->Shrunk());
    // Past the new end, a page of zeros instead of SIGBUS.
    QCOMPARE(result.file->Bytes()[std::size_t{3} << 20], '\0');
    bool failed = false;
    try {
      ujson::TJSONDocument::Parse(result.file->Bytes());
    } catch (const ujson::Exception&) {
      failed = true;
    }
    QVERIFY(failed);
    QVERIFY(result.file->Shrunk());
  }
};

}  // namespace vantory

VANTORY_TEST_MAIN(vantory::MappedFileTest)
#include "mapped_file_test.moc"
