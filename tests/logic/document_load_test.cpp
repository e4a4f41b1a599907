// The loading path without windows: file reading, byte order marks, fault positions, recent files.
#include <ujson/ujson.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "copy/copy_text.h"
#include "load/document_file.h"
#include "load/document_load.h"
#include "load/recent_files.h"
#include "logic_test_support.h"
#include "text/display_format.h"
#include "text/line_columns.h"
#include "text/text_point.h"

using namespace std::string_literals;

namespace {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return path;
}

// What the reader says of a file that only another user could read.
QString FailureAsAnotherUser(const QString& path) {
  int channel[2];
  if (::pipe(channel) != 0) return QStringLiteral("no pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Root reads every file; "nobody" does not.
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
    const QByteArray reason = vantory::ReadDocumentFile(path).failure.toUtf8();
    if (::write(channel[1], reason.constData(), static_cast<size_t>(reason.size())) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(channel[1]);
  QByteArray reason;
  char buffer[256];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    reason.append(buffer, got);
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return QString::fromUtf8(reason);
}

}  // namespace

class DocumentLoadTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ujson::SetActiveCodePage(ujson::CodePage::kUtf8); }

  void pointsCountLinesAndCharacters_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("first byte") << QByteArray("{x}") << 0 << 1 << 1;
    QTest::newRow("LF") << QByteArray("{\n  x}") << 4 << 2 << 3;
    QTest::newRow("CR LF is one line end") << QByteArray("{\r\n\r\n  x}") << 7 << 3 << 3;
    QTest::newRow("CR alone") << QByteArray("{\r\r x}") << 4 << 3 << 2;
    QTest::newRow("mixed") << QByteArray("a\nb\r\nc\rd") << 7 << 4 << 1;
    QTest::newRow("columns count characters, not bytes")
        << QByteArray("{\"caf\xC3\xA9\":\xE2\x82\xAC}") << 9 << 1 << 9;
    QTest::newRow("past the end") << QByteArray("{\n") << 9 << 2 << 1;
  }
  void pointsCountLinesAndCharacters() {
    QFETCH(QByteArray, text);
    QFETCH(int, offset);
    const vantory::TextPoint point =
        vantory::PointAt(std::string_view(text.constData(), static_cast<size_t>(text.size())),
                         static_cast<size_t>(offset), ujson::CodePage::kUtf8);
    QFETCH(int, line);
    QFETCH(int, column);
    QCOMPARE(point.line, line);
    QCOMPARE(point.column, column);
  }

  // Byte offsets in a line against UTF-16 positions, both ways, over two-,
  // three- and four-byte characters (the last one a surrogate pair).
  void lineColumnsOverMultiByteCharacters() {
    const std::string_view line = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80x";  // é€😀x
    const auto utf8 = ujson::CodePage::kUtf8;
    const std::vector<std::pair<std::size_t, std::size_t>> byte_to_unit = {
        {0, 0}, {2, 1}, {5, 2}, {9, 4}, {10, 5}};
    for (const auto& [byte, unit] : byte_to_unit) {
      QCOMPARE(vantory::Utf16Column(line, byte, utf8), unit);
      QCOMPARE(vantory::ByteColumn(line, unit, utf8), byte);
    }
    QCOMPARE(vantory::ByteColumn(line, 99, utf8), line.size());
    QCOMPARE(vantory::Utf16Column(line, 99, utf8), std::size_t{5});
  }

  void windows1252ColumnsAreBytes() {
    const vantory::TextPoint point =
        vantory::PointAt("{\"caf\xE9\":x}", 8, ujson::CodePage::kWindows1252);
    QCOMPARE(point.column, 9);
  }

  void byteOrderMarks_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("UTF-8 without mark")
        << QByteArray("[\"\xC3\xA9\"]") << QByteArray("[\"\xC3\xA9\"]");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[1]") << QByteArray("[1]");
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE[\0\xE9\0]\0", 8) << QByteArray("[\xC3\xA9]");
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0[\0\xE9\0]", 8) << QByteArray("[\xC3\xA9]");
    QTest::newRow("UTF-32 LE") << QByteArray("\xFF\xFE\0\0[\0\0\0\x00\xF6\x01\x00]\0\0\0", 16)
                               << QByteArray("[\xF0\x9F\x98\x80]");
    QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xFE\xFF\0\0\0{\0\0\0}", 12) << QByteArray("{}");
    QTest::newRow("invalid UTF-8 is kept byte for byte")
        << QByteArray("[\"\xFF\xC3\"]") << QByteArray("[\"\xFF\xC3\"]");
  }
  void byteOrderMarks() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, document);
    const vantory::DocumentBytesResult result = vantory::DecodeDocumentBytes(file.toStdString());
    QVERIFY2(result.Ok(), qPrintable(result.failure));
    QCOMPARE(QByteArray::fromStdString(result.bytes), document);
  }

  void windows1252ConvertsMarkedText() {
    ujson::SetActiveCodePage(ujson::CodePage::kWindows1252);
    QCOMPARE(vantory::DecodeDocumentBytes("\xEF\xBB\xBF[\"\xE2\x82\xAC\xC3\xA9\"]").bytes,
             "[\"\x80\xE9\"]"s);
    QCOMPARE(vantory::DecodeDocumentBytes("\xFF\xFE[\0\xAC\x20]\0"s).bytes, "[\x80]"s);
    // Without a mark every byte is a character of the code page.
    QCOMPARE(vantory::DecodeDocumentBytes("[\"\xC3\xA9\"]").bytes, "[\"\xC3\xA9\"]"s);
  }

  void badFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "The file does not exist.";
    QTest::newRow("folder") << "folder"
                            << "It is a folder, not a file.";
    QTest::newRow("empty") << "empty"
                           << "The file is empty.";
    QTest::newRow("FIFO") << "fifo"
                          << "It is a pipe, not a file; use \"vantory -\" for standard input.";
    QTest::newRow("binary")
        << "binary"
        << "It is a binary file, not JSON text: it has NUL bytes before any JSON.";
    QTest::newRow("binary after blanks")
        << "blanks-binary"
        << "It is a binary file, not JSON text: it has NUL bytes before any JSON.";
    QTest::newRow("no permission") << "unreadable"
                                   << "Permission denied.";
  }
  void badFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(kind);
    if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir(kind));
    if (kind == "empty") WriteFile(dir, kind, "");
    if (kind == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "binary")
      WriteFile(dir, kind,
                "\x7F"
                "ELF\0\0\0\1"s);
    if (kind == "blanks-binary") WriteFile(dir, kind, "  \n\0{}"s);
    if (kind == "unreadable") {
      WriteFile(dir, kind, "{}");
      QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
      QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ExeOther));
      QCOMPARE(FailureAsAnotherUser(path), reason);
      return;
    }
    const vantory::DocumentBytesResult result = vantory::ReadDocumentFile(path);
    QVERIFY(result.bytes.empty());
    QCOMPARE(result.failure, reason);
  }

  void fileThatShrinksWhileRead() {
    QTemporaryDir dir;
    platform::SystemError error;
    platform::File file =
        platform::File::Open(WriteFile(dir, "a.json", "{\"a\":1}").toStdString(), error);
    QVERIFY(file.IsOpen());
    // The size was taken as 100 before the read; only 7 bytes are there.
    const vantory::DocumentBytesResult result = vantory::ReadOpenFile(file, 100);
    QCOMPARE(result.failure,
             QStringLiteral("The file became shorter while it was read; try again."));
  }

  void goodFileIsReadWhole() {
    QTemporaryDir dir;
    const std::string text = "[1,\r\n{\"k\":\"v\"}]";
    const vantory::DocumentBytesResult result =
        vantory::ReadDocumentFile(WriteFile(dir, "a.json", text));
    QVERIFY(result.Ok());
    QCOMPARE(result.bytes, text);
  }

  void failuresPointAtTheFault_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("syntax");
    QTest::addColumn<QString>("details");
    QTest::newRow("LF") << QByteArray("{\n  \"a\" 1\n}") << true
                        << "Line 2, column 7: Expected a \":\" after a key\nNear: \"1\\n}\"";
    QTest::newRow("string after a missing comma")
        << QByteArray("{\"a\": 1,\n \"b\": [1, 2 \"c\": 3}") << true
        << "Line 2, column 13: Expected a \",\" or \"]\"\nNear: \"\"c\": 3}\"";
    QTest::newRow("text after the value on its line")
        << QByteArray("{\"a\": 1} garbage") << true
        << "Line 1, column 10: Unexpected text after the value\nNear: \"garbage\"";
    QTest::newRow("blanks and comments only")
        << QByteArray(" // nothing\n") << true
        << "Line 2, column 1: The text holds no JSON value\nNear: \"\"";
    QTest::newRow("CR LF") << QByteArray("[1,\r\n 2,\r\n }") << true
                           << "Line 3, column 2: Missing value.\nNear: \"}\"";
    QTest::newRow("CR") << QByteArray("{\"a\":\r\r}") << true
                        << "Line 3, column 1: Missing value.\nNear: \"}\"";
    QTest::newRow("text after the value") << QByteArray("{\"a\":1}\n]") << true << QString();
    QTest::newRow("bad escape names its place")
        << QByteArray("[\n\"\\u12G4\"]") << false << QString();
  }
  void failuresPointAtTheFault() {
    QFETCH(QByteArray, text);
    QFETCH(bool, syntax);
    QFETCH(QString, details);
    const vantory::LoadResult result = vantory::ParseDocumentText(
        std::string_view(text.constData(), static_cast<size_t>(text.size())));
    QVERIFY(result.document == nullptr);
    QVERIFY(result.failure.has_value());
    QCOMPARE(result.failure->syntax, syntax);
    QVERIFY(result.failure->offset.has_value());
    if (!details.isEmpty()) QCOMPARE(vantory::FailureDetails(*result.failure), details);
    if (QTest::currentDataTag() == QByteArray("text after the value")) {
      QCOMPARE(result.failure->point.line, 2);
      QCOMPARE(result.failure->point.column, 1);
    }
    if (!syntax) {
      QCOMPARE(result.failure->message, QStringLiteral("'$12G4' is not a valid integer value"));
      QCOMPARE(vantory::FailureDetails(*result.failure), QStringLiteral("Line 2, column 4."));
      QCOMPARE(result.failure->point.line, 2);
    }
  }

  // Data the reading once lost or changed comes back whole through Copy.
  void copiesGiveBackWhatWasRead_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("copied");
    QTest::addColumn<QString>("item");  // the first item as the list shows it
    QTest::newRow("beyond the double range")
        << QByteArray("[1e400]") << QByteArray("[1e400]") << QStringLiteral("1e400");
    QTest::newRow("backspace") << QByteArray(R"(["\b"])") << QByteArray(R"(["\b"])")
                               << QStringLiteral("\b");
    // The writer's escapes are upper-case hex; the pane shows the half as one
    // replacement character.
    QTest::newRow("lone surrogate") << QByteArray(R"(["\ud800x"])") << QByteArray(R"(["\uD800x"])")
                                    << QStringLiteral("\uFFFDx");
  }
  void copiesGiveBackWhatWasRead() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, copied);
    QFETCH(QString, item);
    const vantory::LoadResult result = vantory::ParseDocumentText(
        std::string_view(text.constData(), static_cast<size_t>(text.size())));
    QVERIFY(result.document != nullptr);
    const ujson::TZAbstractObject& root = result.document->Root();
    const vantory::DisplayFormat format(QStringLiteral("."));
    QCOMPARE(vantory::CopyValueBytes(&root, format), copied);
    QCOMPARE(vantory::CopyValueText(&root, format), QString::fromUtf8(copied));
    QCOMPARE(vantory::CopyValueText(root.AsArray()->Find(0), format), item);
    // Read again, the copy is the same document.
    const vantory::LoadResult again = vantory::ParseDocumentText(
        std::string_view(copied.constData(), static_cast<size_t>(copied.size())));
    QVERIFY(again.document != nullptr);
    QCOMPARE(vantory::CopyValueBytes(&again.document->Root(), format), copied);
  }

  void rootCaptions_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("object") << QByteArray(" {} ") << "JSON Object";
    QTest::newRow("array") << QByteArray("[1]") << "JSON Array";
    QTest::newRow("scalar") << QByteArray("\"s\"") << "JSON Value";
    QTest::newRow("JSON Lines") << QByteArray("{\"a\":1}\n{\"a\":2}\n") << "JSON Lines";
  }
  void rootCaptions() {
    QFETCH(QByteArray, text);
    QFETCH(QString, caption);
    const vantory::LoadResult result = vantory::ParseDocumentText(
        std::string_view(text.constData(), static_cast<size_t>(text.size())));
    QVERIFY(result.document != nullptr);
    QCOMPARE(vantory::RootCaption(*result.document), caption);
  }

  void recentFilesKeepTheLastTenNewestFirst() {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    vantory::RecentFiles recent(settings);
    for (int i = 0; i < 12; ++i) recent.Add(QStringLiteral("/data/%1.json").arg(i));
    recent.Add(QStringLiteral("/data/5.json"));
    QStringList expected{"/data/5.json"};
    for (int i = 11; i >= 2; --i) {
      if (i != 5) expected << QStringLiteral("/data/%1.json").arg(i);
    }
    QCOMPARE(recent.Files(), expected);
    recent.Remove(QStringLiteral("/data/11.json"));
    QCOMPARE(recent.Files().size(), 9);  // one of ten gone
    QVERIFY(!recent.Files().contains(QStringLiteral("/data/11.json")));
    // Kept in the settings, not in the object.
    QCOMPARE(vantory::RecentFiles(settings).Files().front(), QStringLiteral("/data/5.json"));
  }
};

VANTORY_TEST_MAIN(DocumentLoadTest)
#include "document_load_test.moc"
