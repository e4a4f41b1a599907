// Copies as the clipboard gets them: UTF-8 bytes under both text names, a
// slow text written in the background, a very large one only when the user
// agrees, and running out of memory reported without a crash.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <new>
#include <optional>
#include <vector>

#include "app/clipboard_writer.h"
#include "app/message_boxes.h"
#include "widget_test_fixture.h"

using vantory::ClipboardWriter;
using vantory::MessageBoxes;

namespace {

QByteArray ClipboardBytes(const char* name) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data == nullptr ? QByteArray() : data->data(QString::fromLatin1(name));
}

ClipboardWriter::Make Text(QByteArray bytes) {
  return [bytes] { return std::optional<QByteArray>(bytes); };
}

}  // namespace

class ClipboardWriterTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QApplication::clipboard()->clear();
    boxes_.clear();
    MessageBoxes::SetRecorder([this](const MessageBoxes::Box& box) { boxes_.push_back(box); });
  }
  void cleanup() { MessageBoxes::SetRecorder({}); }

  void textGoesOnTheClipboardAsUtf8Bytes() {
    ClipboardWriter writer(window_);
    const QByteArray text = QByteArrayLiteral("{\"caf\xc3\xa9\":\"\xe2\x82\xac 1\"}");
    QVERIFY(writer.Copy(Text(text), false));
    QCOMPARE(ClipboardBytes("text/plain;charset=utf-8"), text);
    QCOMPARE(ClipboardBytes("text/plain"), text);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(text));
    QVERIFY(boxes_.empty());
  }

  void nothingToCopyLeavesTheClipboard() {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    ClipboardWriter writer(window_);
    QVERIFY(!writer.Copy([] { return std::optional<QByteArray>(); }, false));
    writer.Copy([] { return std::optional<QByteArray>(); }, true);
    QTRY_VERIFY(!writer.Writing());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
  }

  // A text that takes long arrives later; the window goes on meanwhile, and a
  // second copy is refused rather than queued behind it.
  void aSlowTextArrivesInTheBackground() {
    ClipboardWriter writer(window_);
    QSignalSpy done(&writer, &ClipboardWriter::Done);
    std::atomic<bool> release{false};
    QVERIFY(writer.Copy(
        [&release] {
          while (!release) QThread::msleep(1);
          return std::optional<QByteArray>(QByteArrayLiteral("[1,2,3]"));
        },
        true));
    QVERIFY(writer.Writing());
    QCOMPARE(QApplication::clipboard()->text(), QString());
    QVERIFY(!writer.Copy(Text("other"), false));
    release = true;
    QTRY_COMPARE(done.count(), 1);
    QVERIFY(!writer.Writing());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("[1,2,3]"));
  }

  void aQuickBackgroundTextIsThereAtOnce() {
    ClipboardWriter writer(window_);
    QVERIFY(writer.Copy(Text("{\"a\":1}"), true));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("{\"a\":1}"));
    // The call queued by the worker finds nothing left to do.
    QSignalSpy done(&writer, &ClipboardWriter::Done);
    QTest::qWait(20);
    QCOMPARE(done.count(), 0);
  }

  void aVeryLargeTextAsksFirst() {
    ClipboardWriter writer(window_, 4);
    QVERIFY(!writer.Copy(Text("12345"), false));
    QCOMPARE(QApplication::clipboard()->text(), QString());
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(boxes_[0].text, QStringLiteral("Copy 0 MB to the clipboard?"));

    MessageBoxes::SetNextQuestionAnswer(true);
    QVERIFY(writer.Copy(Text("12345"), false));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12345"));
    QVERIFY(writer.Copy(Text("1234"), false));  // at the limit: no question
    QCOMPARE(boxes_.size(), std::size_t{2});
  }

  // A large text goes on the clipboard without a copy of its bytes, and once
  // something replaces it there, neither the clipboard nor the writer holds
  // on to them: they are freed, on a thread of their own.
  void aReplacedLargeTextIsLetGo() {
    for (const bool by_the_writer : {false, true}) {
      ClipboardWriter writer(window_);
      const QByteArray large(qsizetype{16} << 20, 'x');
      QVERIFY(writer.Copy(Text(large), false));
      QVERIFY(!large.isDetached());
      if (by_the_writer) {
        QVERIFY(writer.Copy(Text("small"), false));
      } else {
        QApplication::clipboard()->setText(QStringLiteral("small"));
      }
      QTRY_VERIFY(large.isDetached());
      QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("small"));
    }
  }

  void runningOutOfMemoryShowsTheErrorBox() {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    for (const bool background : {false, true}) {
      boxes_.clear();
      ClipboardWriter writer(window_);
      QSignalSpy done(&writer, &ClipboardWriter::Done);
      writer.Copy([]() -> std::optional<QByteArray> { throw std::bad_alloc(); }, background);
      if (background) QTRY_VERIFY(!writer.Writing());
      QCOMPARE(boxes_.size(), std::size_t{1});
      QCOMPARE(boxes_[0].icon, MessageBoxes::Icon::kError);
      QCOMPARE(boxes_[0].caption, QStringLiteral("Vantory"));
      QCOMPARE(boxes_[0].text, QStringLiteral("Out of memory."));
      QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }
  }

 private:
  QWidget window_;
  std::vector<MessageBoxes::Box> boxes_;
};

VANTORY_TEST_MAIN(ClipboardWriterTest)
#include "clipboard_writer_test.moc"
