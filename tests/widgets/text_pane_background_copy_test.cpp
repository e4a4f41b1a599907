// Copies from the text pane that are written off the user-interface thread: a
// large selection arrives on the clipboard once written, the window goes on
// meanwhile and refuses a second copy, the question about a very large copy
// still comes first, running out of memory shows its box, and a document let
// go of meanwhile stays alive only for the copy.
#include <ujson/ujson.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <atomic>
#include <memory>
#include <new>
#include <string>

#include "app/clipboard_writer.h"
#include "lines/document_lines.h"
#include "lines/indented_line_index.h"
#include "lines/indented_lines.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "text_pane/text_lines.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

namespace vantory {
namespace {

QByteArray ClipboardUtf8() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data == nullptr ? QByteArray() : data->data(QStringLiteral("text/plain;charset=utf-8"));
}

// Lines of a text that a copy on another thread can be held in, or made to
// run out of memory.
class GatedLines final : public LineSource {
 public:
  GatedLines(std::string text, const std::atomic<bool>& open, bool out_of_memory = false)
      : lines_(std::move(text)), open_(open), out_of_memory_(out_of_memory) {}

  int64_t LineCount() const override { return lines_.LineCount(); }
  std::string Line(int64_t index) const override { return lines_.Line(index); }
  bool WriteLines(int64_t first, int64_t count, const TextSink& sink) const override {
    while (!open_) QThread::msleep(1);
    if (out_of_memory_) throw std::bad_alloc();
    return lines_.WriteLines(first, count, sink);
  }
  std::string_view BreakAfter(int64_t index) const override { return lines_.BreakAfter(index); }

 private:
  TextLines lines_;
  const std::atomic<bool>& open_;
  bool out_of_memory_;
};

// n numbered lines "line 0" ... joined by CR LF.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += i > 0 ? "\r\nline " : "line ";
    text += std::to_string(i);
  }
  return text;
}

// What the clipboard gets for NumberedLines(count): LF line ends.
QByteArray NumberedLinesCopied(int count) {
  QByteArray text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? "\nline " : "line ") + QByteArray::number(i);
  return text;
}

// [0, 1, ..., count - 1] and its indented text as copied.
std::string NumberArray(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(i);
  }
  return text + "]";
}
QByteArray NumberArrayCopied(int count) {
  QByteArray text = "[";
  for (int i = 0; i < count; ++i) text += (i > 0 ? ",\n  " : "\n  ") + QByteArray::number(i);
  return text + "\n]";
}

constexpr int kManyLines = static_cast<int>(TextView::kBackgroundCopyLines) + 2;

}  // namespace

class TextPaneBackgroundCopyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

  // Held on its worker, the copy leaves the pane answering and the clipboard
  // as it was; a second copy is refused, not queued; released, it arrives.
  void aLargeSelectionArrivesAfterItIsWritten() {
    testing::RecordedBoxes boxes;
    std::atomic<bool> open{false};
    TextView view;
    const std::string text = NumberedLines(kManyLines);
    view.SetLines(std::make_unique<TextLines>(text),
                  [&text, &open] { return std::make_unique<GatedLines>(text, open); });
    QSignalSpy done(&view.Clipboard(), &ClipboardWriter::Done);
    view.SelectAll();
    view.Copy();
    QVERIFY(view.Clipboard().Writing());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    view.Select({0, 0}, {0, 4});
    view.Copy();  // refused while the first is written
    QCOMPARE(done.count(), 0);

    open = true;
    QTRY_COMPARE(done.count(), 1);
    QVERIFY(!view.Clipboard().Writing());
    QCOMPARE(ClipboardUtf8(), NumberedLinesCopied(kManyLines));
    QVERIFY(boxes.boxes.empty());

    view.Copy();  // the small selection, at once
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line"));
  }

  // A small selection is copied at once even with a copy source: it never
  // waits for a worker.
  void aSmallSelectionIsCopiedAtOnce() {
    std::atomic<bool> open{false};
    TextView view;
    const std::string text = NumberedLines(3);
    view.SetLines(std::make_unique<TextLines>(text),
                  [&text, &open] { return std::make_unique<GatedLines>(text, open); });
    view.SelectAll();
    view.Copy();
    QVERIFY(!view.Clipboard().Writing());
    QCOMPARE(ClipboardUtf8(), QByteArray("line 0\nline 1\nline 2"));
  }

  // The question comes as soon as the copy passes its size, before the rest is
  // written; "No" leaves the clipboard, "Yes" writes it all in the background.
  void aVeryLargeCopyAsksBeforeItIsWrittenWhole() {
    testing::RecordedBoxes boxes;
    std::atomic<bool> open{true};
    TextView view;
    view.SetCopyQuestionBytes(100);
    const std::string text = NumberedLines(kManyLines);
    view.SetLines(std::make_unique<TextLines>(text),
                  [&text, &open] { return std::make_unique<GatedLines>(text, open); });
    QSignalSpy done(&view.Clipboard(), &ClipboardWriter::Done);
    view.SelectAll();
    view.Copy();  // "No", the default
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Copy more than 100 bytes to the clipboard?"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    MessageBoxes::SetNextQuestionAnswer(true);
    view.Copy();
    QTRY_COMPARE(done.count(), 2);
    QCOMPARE(boxes.boxes.size(), std::size_t{2});
    QCOMPARE(ClipboardUtf8(), NumberedLinesCopied(kManyLines));
  }

  // A whole text whose size is known asks before a line is written: the
  // copy's lines stay held, and a no starts no writing at all.
  void aKnownLargeWholeTextAsksAtOnce() {
    testing::RecordedBoxes boxes;
    std::atomic<bool> open{false};
    TextView view;
    view.SetCopyQuestionBytes(100);
    const std::string text = NumberedLines(kManyLines);
    view.SetLines(
        std::make_unique<TextLines>(text),
        [&text, &open] { return std::make_unique<GatedLines>(text, open); },
        [&text] { return static_cast<qint64>(text.size()); });
    view.SelectAll();
    view.Copy();  // "No", the default
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Copy more than 100 bytes to the clipboard?"));
    QVERIFY(!view.Clipboard().Writing());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    MessageBoxes::SetNextQuestionAnswer(true);
    QSignalSpy done(&view.Clipboard(), &ClipboardWriter::Done);
    view.Copy();
    open = true;
    QCOMPARE(boxes.boxes.size(), std::size_t{2});
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(boxes.boxes.size(), std::size_t{2});
    QCOMPARE(ClipboardUtf8(), NumberedLinesCopied(kManyLines));
  }

  void runningOutOfMemoryShowsTheBox() {
    testing::RecordedBoxes boxes;
    std::atomic<bool> open{true};
    TextView view;
    const std::string text = NumberedLines(kManyLines);
    view.SetLines(std::make_unique<TextLines>(text),
                  [&text, &open] { return std::make_unique<GatedLines>(text, open, true); });
    view.SelectAll();
    view.Copy();
    QTRY_VERIFY(!view.Clipboard().Writing());
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].icon, MessageBoxes::Icon::kError);
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Out of memory."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  }

  // The pane's text of a node reads its document from the copy's own thread:
  // the window lets go of the document meanwhile, the copy still gets the
  // text selected, and the document is freed once it is written.
  void theDocumentReplacedMeanwhile() {
    std::shared_ptr<const ujson::TJSONDocument> document =
        ujson::TJSONDocument::Parse(NumberArray(kManyLines));
    const std::weak_ptr<const ujson::TJSONDocument> watched = document;
    IndentedLineIndex index;
    TextView view;
    view.SetLines(std::make_unique<IndentedLines>(&document->Root(), index),
                  DocumentLinesFor(document, &document->Root()));
    QSignalSpy done(&view.Clipboard(), &ClipboardWriter::Done);
    view.SelectAll();
    view.Copy();
    const bool background = view.Clipboard().Writing();
    view.SetText("{}");
    document.reset();
    index.Clear();
    if (background) QTRY_COMPARE(done.count(), 1);
    QVERIFY(watched.expired());
    QCOMPARE(ClipboardUtf8(), NumberArrayCopied(kManyLines));
  }

  // In the window: the root's text copied, then another document loaded.
  void theWindowLoadsAnotherDocumentMeanwhile() {
    std::unique_ptr<TfrmMain> main;
    testing::CreateWindows(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    main->LoadDroppedText(QString::fromStdString(NumberArray(kManyLines)));
    main->Elements->setCurrentIndex(main->ElementsModel().index(0, 0));
    main->Json->setFocus();
    QTest::keyClick(main->Json, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(main->Json, Qt::Key_C, Qt::ControlModifier);
    main->LoadDroppedText(QStringLiteral("[\"other\"]"));
    QTRY_VERIFY(!main->Json->Clipboard().Writing());
    QCOMPARE(ClipboardUtf8(), NumberArrayCopied(kManyLines));
  }
};

}  // namespace vantory

VANTORY_TEST_MAIN(vantory::TextPaneBackgroundCopyTest)
#include "text_pane_background_copy_test.moc"
