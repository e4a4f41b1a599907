// Watching a file: written in place, replaced by rename as editors save,
// deleted and put back, each told of once the change has settled.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "logic_test_support.h"
#include "watch/file_watch.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

class FileWatchTest : public QObject {
  Q_OBJECT

 private slots:
  void changesReplacementsAndDeletionsAreTold() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shown.json"));
    Write(path, "[1]");
    vantory::FileWatch watch;
    watch.SetSettleMilliseconds(20);
    watch.Watch(path);
    QSignalSpy changed(&watch, &vantory::FileWatch::Changed);
    QSignalSpy removed(&watch, &vantory::FileWatch::Removed);

    Write(path, "[1, 2]");
    QTRY_COMPARE(changed.count(), 1);

    // An editor's save: a new file renamed over the old one, twice, so that
    // the watch must have followed the first replacement to see the second.
    for (const QByteArray& text : {QByteArray("[3]"), QByteArray("[4]")}) {
      const QString temporary = dir.filePath(QStringLiteral("shown.json.tmp"));
      Write(temporary, text);
      QVERIFY(QFile::remove(path));
      QVERIFY(QFile::rename(temporary, path));
      QTRY_COMPARE(changed.count(), text == "[3]" ? 2 : 3);
    }

    QVERIFY(QFile::remove(path));
    QTRY_COMPARE(removed.count(), 1);
    Write(path, "[5]");
    QTRY_COMPARE(changed.count(), 4);

    // Other files of the folder are no change of this one.
    Write(dir.filePath(QStringLiteral("other.json")), "{}");
    QTest::qWait(100);
    QCOMPARE(changed.count(), 4);
    QCOMPARE(removed.count(), 1);
  }

  void nothingIsToldOnceWatchingStops() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shown.json"));
    Write(path, "[1]");
    vantory::FileWatch watch;
    watch.SetSettleMilliseconds(20);
    watch.Watch(path);
    watch.Watch({});
    QSignalSpy changed(&watch, &vantory::FileWatch::Changed);
    Write(path, "[2]");
    QTest::qWait(100);
    QCOMPARE(changed.count(), 0);
  }
};

VANTORY_TEST_MAIN(FileWatchTest)
#include "file_watch_test.moc"
