// Following a growing file: lines appended in pieces, a half line that waits
// for its break, and a file truncated or rotated, which starts again.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "common/file_writes.h"
#include "follow/line_tail.h"
#include "logic_test_support.h"

using vantory::testing::WriteToFile;

class LineTailTest : public QObject {
  Q_OBJECT

 private slots:
  void wholeLinesArriveAndAHalfLineWaits() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "{\"a\":1}\n", true);
    vantory::LineTail tail(path);
    tail.StartAt(8);
    QCOMPARE(tail.Read().lines, std::string());

    WriteToFile(path, "{\"a\":2}\n{\"a\"");
    vantory::LineTail::News news = tail.Read();
    QVERIFY(!news.restart);
    QCOMPARE(news.lines, std::string("{\"a\":2}\n"));
    QCOMPARE(tail.Read().lines, std::string());
    WriteToFile(path, ":3}\r\n[4]\n");
    QCOMPARE(tail.Read().lines, std::string("{\"a\":3}\r\n[4]\n"));
    QCOMPARE(tail.Offset(), QFileInfo(path).size());
  }

  void aTruncatedOrRotatedFileStartsAgain() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "[1]\n[2]\n", true);
    vantory::LineTail tail(path);
    tail.StartAt(8);
    WriteToFile(path, "[3]\n", true);
    QVERIFY(tail.Read().restart);

    tail.StartAt(4);
    // Rotated: the log moves aside and a new file takes its name.
    QVERIFY(QFile::rename(path, path + QStringLiteral(".1")));
    WriteToFile(path, "[1]\n[2]\n[3]\n", true);
    QVERIFY(tail.Read().restart);

    QVERIFY(QFile::remove(path));
    QVERIFY(!tail.Read().error.isEmpty());
  }
};

VANTORY_TEST_MAIN(LineTailTest)
#include "line_tail_test.moc"
