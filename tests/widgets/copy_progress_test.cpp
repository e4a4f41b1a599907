// A large copy of the main window asks before anything is written, shows a
// busy bar with Cancel while it is written in the background, and is dropped
// when cancelled or when another node is chosen: the clipboard keeps what it
// had.
#include <QApplication>
#include <QClipboard>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "app/clipboard_writer.h"
#include "app/copy_progress.h"
#include "main_window/copy_commands.h"
#include "model/element_tree_model.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

namespace vantory {
namespace {

constexpr char kDocument[] = R"({"items":[1,2,3,4,5,6,7,8,9,10],"name":"x"})";

// A text that is written only once open is set.
ClipboardWriter::Make Gated(const std::atomic<bool>& open) {
  return [&open] {
    while (!open) QThread::msleep(1);
    return std::optional<QByteArray>(QByteArrayLiteral("[1,2,3]"));
  };
}

}  // namespace

class CopyProgressTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    testing::CreateWindows(main_);
    main_->LoadDocument(QString::fromUtf8(kDocument));
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
  }
  // A failed check still lets a held copy end before the window waits for it.
  void cleanup() {
    open_ = true;
    main_.reset();
  }

  // The question comes from the measured size, before the writer starts; a
  // no leaves the clipboard, a yes copies the whole text.
  void aLargeCopyAsksBeforeItIsWritten() {
    ClipboardWriter& writer = main_->Json->Clipboard();
    writer.SetAskAbove(20);
    std::vector<QString> questions;
    bool writing_when_asked = true;
    MessageBoxes::SetRecorder([&](const MessageBoxes::Box& box) {
      questions.push_back(box.text);
      writing_when_asked = writer.Writing();
    });
    QVERIFY(!main_->Copies().CopySelectedNode());
    QCOMPARE(questions,
             std::vector<QString>{QStringLiteral("Copy more than 20 bytes to the clipboard?")});
    QVERIFY(!writing_when_asked);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    MessageBoxes::SetNextQuestionAnswer(true);
    QVERIFY(main_->Copies().CopySelectedNode());
    QTRY_VERIFY(!writer.Writing());
    MessageBoxes::SetRecorder({});
    QCOMPARE(questions.size(), std::size_t{2});
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(kDocument));
  }

  // The bar and Cancel show while the text is written and go when it is on
  // the clipboard; Cancel hides them at once and drops the text.
  void progressShowsUntilTheCopyEndsOrIsCancelled() {
    ClipboardWriter& writer = main_->Json->Clipboard();
    CopyProgress& progress = *main_->CopyProgressBar;
    for (const bool cancel : {false, true}) {
      open_ = false;
      QVERIFY(writer.Copy(Gated(open_), true));
      QVERIFY(!progress.isHidden());
      QVERIFY(!main_->LoadProgress->isVisibleTo(main_.get()));
      if (cancel) {
        QTest::mouseClick(&progress.CancelButton(), Qt::LeftButton);
        QVERIFY(progress.isHidden());
      }
      open_ = true;
      QTRY_VERIFY(!writer.Writing());
      QVERIFY(progress.isHidden());
      QCOMPARE(QApplication::clipboard()->text(),
               cancel ? QStringLiteral("before") : QStringLiteral("[1,2,3]"));
      QApplication::clipboard()->setText(QStringLiteral("before"));
    }
  }

  void choosingAnotherNodeCancelsTheCopy() {
    ClipboardWriter& writer = main_->Json->Clipboard();
    open_ = false;
    QVERIFY(writer.Copy(Gated(open_), true));
    const QModelIndex top = main_->ElementsModel().index(0, 0);
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0, top));
    QVERIFY(main_->CopyProgressBar->isHidden());
    open_ = true;
    QTRY_VERIFY(!writer.Writing());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
  }

 private:
  std::atomic<bool> open_{true};  // holds the copies of Gated
  std::unique_ptr<TfrmMain> main_;
};

}  // namespace vantory

VANTORY_TEST_MAIN(vantory::CopyProgressTest)
#include "copy_progress_test.moc"
