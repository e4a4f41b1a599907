// Following a growing file: lines appended in pieces, a half line that waits
// for its break, and a file truncated or rotated, which starts again.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "follow/line_tail.h"
#include "logic_test_support.h"

namespace {

void Append(const QString& path, const QByteArray& bytes, bool truncate = false) {
  QFile file(path);
  const QIODevice::OpenMode mode =
      QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append);
  if (!file.open(mode) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

class LineTailTest : public QObject {
  Q_OBJECT

 private slots:
  void wholeLinesArriveAndAHalfLineWaits() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    Append(path, "{\"a\":1}\n", true);
    vantory::LineTail tail(path);
    tail.StartAt(8);
    QCOMPARE(tail.Read().lines, std::string());

    Append(path, "{\"a\":2}\n{\"a\"");
    vantory::LineTail::News news = tail.Read();
    QVERIFY(!news.restart);
    QCOMPARE(news.lines, std::string("{\"a\":2}\n"));
    QCOMPARE(tail.Read().lines, std::string());
    Append(path, ":3}\r\n[4]\n");
    QCOMPARE(tail.Read().lines, std::string("{\"a\":3}\r\n[4]\n"));
    QCOMPARE(tail.Offset(), QFileInfo(path).size());
  }

  void aTruncatedOrRotatedFileStartsAgain() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    Append(path, "[1]\n[2]\n", true);
    vantory::LineTail tail(path);
    tail.StartAt(8);
    Append(path, "[3]\n", true);
    QVERIFY(tail.Read().restart);

    tail.StartAt(4);
    // Rotated: the log moves aside and a new file takes its name.
    QVERIFY(QFile::rename(path, path + QStringLiteral(".1")));
    Append(path, "[1]\n[2]\n[3]\n", true);
    QVERIFY(tail.Read().restart);

    QVERIFY(QFile::remove(path));
    QVERIFY(!tail.Read().error.isEmpty());
  }
};

VANTORY_TEST_MAIN(LineTailTest)
#include "line_tail_test.moc"
