// The main window driven as a user would: loads, panes, splitters, keyboard, errors.
#include <ujson/ujson.h>

#include <malloc.h>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <memory>
#include <new>
#include <stdexcept>

#include "app/error_guard.h"
#include "main_window/dock_row.h"
#include "main_window/frm_main.h"
#include "main_window/pane_splitter.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "source_window/frm_source.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::MessageBoxes;
using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::testing::RecordedBoxes;
using vantory::testing::WhenModal;

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr auto kDocument =
    R"({"name":"two\nlines","obj":{"n":null,"d":2.5,"e":[]},"arr":[1,{"k":true},"s",{}]})";

// kDocument's text as the text pane shows it, when the root is selected.
const QString kDocumentText = QStringLiteral(
    "{\r\n"
    "  \"name\": \"two\\nlines\",\r\n"
    "  \"obj\": {\r\n"
    "    \"n\": null,\r\n"
    "    \"d\": 2.5,\r\n"
    "    \"e\": []\r\n"
    "  },\r\n"
    "  \"arr\": [\r\n"
    "    1,\r\n"
    "    {\"k\": true},\r\n"
    "    \"s\",\r\n"
    "    {}\r\n"
    "  ]\r\n"
    "}");

// An object whose event handler throws, with nothing of ours around it.
class ThrowingObject : public QObject {
 public:
  explicit ThrowingObject(int kind) : kind_(kind) {}
  bool event(QEvent*) override {
    if (kind_ == 0) throw ujson::EConvertError("'zz' is not a valid integer value");
    if (kind_ == 1) throw std::bad_alloc();
    if (kind_ == 2) throw std::runtime_error("disk gone");
    throw 42;  // not even a std::exception
  }

 private:
  int kind_;
};

// Bytes the allocator holds for the program; 0 where it cannot tell.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator replaces malloc's, whose figures stay 0.
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    source_ = vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
  }
  void cleanup() {
    main_.reset();
    MessageBoxes::SetRecorder({});
  }

  void startsEmptyWithTheFocusInTheTree() {
    QCOMPARE(main_->windowTitle(), QStringLiteral("Vantory"));
    QCOMPARE(main_->size(), QSize(920, 455));
    QCOMPARE(main_->Elements->model()->rowCount(), 0);
    QCOMPARE(main_->Values->model()->rowCount(), 0);
    QVERIFY(JsonText().isEmpty());
    QVERIFY(!source_->isVisible());
    QCOMPARE(QApplication::focusWidget(), main_->Elements.data());
    QCOMPARE(main_->PngSpeedButton1->text(), QStringLiteral("Source"));
    QCOMPARE(main_->PngSpeedButton1->geometry(), QRect(5, 5, 91, 30));
  }

  void panesKeepTheirWidthsAndOnlyTheTextPaneFollowsTheWindow() {
    // The menu bar above the tool bar and the status bar below the panes take their share.
    const int menu = main_->MainMenu->height();
    const int bars = menu + main_->StatusBar->height();
    QVERIFY(menu > 10 && bars > menu);
    QCOMPARE(main_->Elements->geometry(), QRect(0, 0, 256, 415 - bars));
    QCOMPARE(ValuesInPanes(), QRect(259, 0, 302, 415 - bars));
    QCOMPARE(main_->Json->geometry(), QRect(564, 0, 356, 415 - bars));
    QCOMPARE(main_->Panel1->geometry().top(), menu);
    QCOMPARE(main_->Panes->geometry().top(), menu + 40);
    main_->resize(1200, 600);
    QTRY_COMPARE(main_->Json->width(), 636);
    QCOMPARE(main_->Elements->geometry(), QRect(0, 0, 256, 560 - bars));
    QCOMPARE(ValuesInPanes(), QRect(259, 0, 302, 560 - bars));
  }

  void tabMovesFromTreeToTextToList() {
    main_->Elements->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main_->Json.data());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main_->Values.data());
  }

  void loadBuildsTheTreeExpandedOneLevelWithNothingSelected() {
    Load(kDocument);
    const auto& model = main_->ElementsModel();
    const QModelIndex top = model.index(0, 0);
    QCOMPARE(top.data().toString(), QStringLiteral("JSON Object"));
    QCOMPARE(model.rowCount(top), 2);
    const QModelIndex arr = model.index(1, 0, top);
    QCOMPARE(arr.data().toString(), QStringLiteral("arr"));
    QVERIFY(main_->Elements->isExpanded(top));
    QVERIFY(!main_->Elements->isExpanded(arr));
    QVERIFY(!main_->Elements->selectionModel()->hasSelection());
    QCOMPARE(main_->Values->model()->rowCount(), 0);
    QVERIFY(JsonText().isEmpty());
  }

  void selectingANodeFillsTheListAndTheText() {
    Load(kDocument);
    const auto& model = main_->ElementsModel();
    const QModelIndex arr = model.index(1, 0, model.index(0, 0));
    main_->Elements->setCurrentIndex(arr);
    const auto& values = main_->ValuesModel();
    QCOMPARE(values.rowCount(), 4);
    QCOMPARE(values.index(1, 0).data().toString(), QStringLiteral("[1]"));
    QCOMPARE(values.index(1, 1).data().toString(), QStringLiteral("<Object>"));
    QCOMPARE(values.ImageIndex(1), 6);
    QCOMPARE(JsonText(), QStringLiteral("[\r\n  1,\r\n  {\"k\": true},\r\n  \"s\",\r\n  {}\r\n]"));

    main_->Elements->setCurrentIndex(model.index(0, 0));
    QCOMPARE(JsonText(), kDocumentText);
    QCOMPARE(values.index(0, 1).data().toString(), QStringLiteral("two\nlines"));

    // A selection that becomes empty only empties the list.
    main_->Elements->clearSelection();
    QCOMPARE(values.rowCount(), 0);
    QVERIFY(!JsonText().isEmpty());
  }

  void cancelAndCloseBoxChangeNothing() {
    Load(kDocument);
    const QModelIndex top = main_->ElementsModel().index(0, 0);
    main_->Elements->setCurrentIndex(top);
    const ujson::TJSONDocument* document = main_->Document();
    const QString text = JsonText();

    WhenModal(source_, [this] {
      source_->Json->setPlainText(QStringLiteral("{}"));
      QTest::mouseClick(source_->PngSpeedButton1, Qt::LeftButton);
    });
    QTest::mouseClick(main_->PngSpeedButton1, Qt::LeftButton);
    WhenModal(source_, [this] { source_->close(); });
    QTest::mouseClick(main_->PngSpeedButton1, Qt::LeftButton);

    QCOMPARE(main_->Document(), document);
    QCOMPARE(JsonText(), text);
    QCOMPARE(main_->ValuesModel().rowCount(), 3);
    QCOMPARE(main_->Elements->currentIndex(), main_->ElementsModel().index(0, 0));
    QCOMPARE(source_->Text(), QStringLiteral("{}"));  // kept for the next showing
  }

  void invalidLoadWarnsAndEmptiesThePanesThenAValidLoadWorks() {
    Load(kDocument);
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    {
      RecordedBoxes recorded;
      Load("[1, 2]]");  // text after the value
      QCOMPARE(recorded.boxes.size(), size_t{1});
      QCOMPARE(recorded.boxes[0].caption, QStringLiteral("Warning"));
      QCOMPARE(recorded.boxes[0].text, QStringLiteral("Invalid JSON object"));
    }
    QCOMPARE(main_->Document(), nullptr);
    QCOMPARE(main_->ElementsModel().rowCount(), 0);
    QCOMPARE(main_->ValuesModel().rowCount(), 0);
    QVERIFY(JsonText().isEmpty());
    QCOMPARE(source_->Text(), QStringLiteral("[1, 2]]"));

    Load("{}");
    QCOMPARE(main_->ElementsModel().rowCount(), 1);
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    QCOMPARE(JsonText(), QStringLiteral("{}"));
    QCOMPARE(main_->ValuesModel().rowCount(), 0);
  }

  // Not a syntax error: the default error box, and the panes stay empty.
  void otherLoadFailuresShowTheDefaultErrorBox() {
    Load(kDocument);
    RecordedBoxes recorded;
    Load(R"({"a":"\uZZZZ"})");
    QCOMPARE(recorded.boxes.size(), size_t{1});
    QCOMPARE(recorded.boxes[0].icon, MessageBoxes::Icon::kError);
    QCOMPARE(recorded.boxes[0].caption, QStringLiteral("Vantory"));
    QCOMPARE(recorded.boxes[0].text, QStringLiteral("'$ZZZZ' is not a valid integer value."));
    QCOMPARE(main_->Document(), nullptr);
    QCOMPARE(main_->ElementsModel().rowCount(), 0);
  }

  void editingACaptionChangesOnlyTheCaption() {
    Load(kDocument);
    const QModelIndex obj = main_->ElementsModel().index(0, 0, main_->ElementsModel().index(0, 0));
    main_->Elements->setCurrentIndex(obj);
    const QString text = JsonText();
    main_->Elements->edit(obj);
    QWidget* editor = main_->Elements->indexWidget(obj);
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(obj.data().toString(), QStringLiteral("renamed"));
    QCOMPARE(JsonText(), text);
    QCOMPARE(main_->ValuesModel().index(0, 0).data().toString(), QStringLiteral("n"));
  }

  void clickingAColumnHeaderDoesNothing() {
    Load(R"({"b":1,"a":2})");
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    QHeaderView* header = main_->Values->header();
    QVERIFY(!header->sectionsClickable());
    QCOMPARE(header->sectionSize(0), 100);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    QCOMPARE(main_->ValuesModel().index(0, 0).data().toString(), QStringLiteral("b"));
    QVERIFY(!header->isSortIndicatorShown());
  }

  void splitterDrags_data() {
    QTest::addColumn<int>("splitter");
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("width");
    QTest::newRow("tree narrower") << 1 << -100 << false << 156;
    QTest::newRow("tree to 31 px stays open") << 1 << -225 << false << 31;
    QTest::newRow("tree to 30 px closes") << 1 << -226 << false << 0;
    QTest::newRow("tree far left closes") << 1 << -400 << false << 0;
    QTest::newRow("tree wider stops 30 px before the window edge")
        << 1 << 900 << false << 256 + 356 - 30;
    QTest::newRow("escape cancels") << 1 << -200 << true << 256;
    QTest::newRow("list wider") << 2 << 50 << false << 352;
    QTest::newRow("list closes") << 2 << -290 << false << 0;
  }
  void splitterDrags() {
    QFETCH(int, splitter);
    QFETCH(int, dx);
    QFETCH(bool, escape);
    QFETCH(int, width);
    Drag(splitter, dx, escape);
    QCOMPARE(main_->Panes->PaneWidth(splitter - 1), width);
    QWidget* pane = splitter == 1 ? static_cast<QWidget*>(main_->Elements.data())
                                  : static_cast<QWidget*>(main_->Values.data());
    QCOMPARE(pane->width(), width);
    QCOMPARE(main_->Json->geometry().right(), main_->Panes->width() - 1);
  }

  void aClosedPaneOpensAgain() {
    Drag(1, -300, false);
    QCOMPARE(main_->Elements->width(), 0);
    QCOMPARE(ValuesInPanes().x(), 3);
    Drag(1, 120, false);
    QCOMPARE(main_->Elements->width(), 120);
    QCOMPARE(main_->Values->width(), 302);
  }

  void uncaughtErrorsShowTheDefaultBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("library message gets a full stop") << 0 << "Null key.";
    QTest::newRow("out of memory") << 1 << "Out of memory.";
    QTest::newRow("message ending in ')' is kept") << 2 << "TJSONArray[3] (gone)";
  }
  void uncaughtErrorsShowTheDefaultBox() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    RecordedBoxes recorded;
    vantory::Guarded([kind] {
      if (kind == 0) throw ujson::NullPointerException("Null key");
      if (kind == 1) throw std::bad_alloc();
      throw ujson::NoSuchElementException("TJSONArray[3] (gone)");
    });
    QCOMPARE(recorded.boxes.size(), size_t{1});
    QCOMPARE(recorded.boxes[0].icon, MessageBoxes::Icon::kError);
    QCOMPARE(recorded.boxes[0].caption, QStringLiteral("Vantory"));
    QCOMPARE(recorded.boxes[0].text, text);
  }

  void anExceptionEscapingAnyHandlerIsCaughtByTheApplication_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("library") << 0 << "'zz' is not a valid integer value.";
    QTest::newRow("out of memory") << 1 << "Out of memory.";
    QTest::newRow("standard") << 2 << "disk gone.";
    QTest::newRow("not a std::exception") << 3 << "Unknown exception.";
  }
  void anExceptionEscapingAnyHandlerIsCaughtByTheApplication() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    RecordedBoxes recorded;
    ThrowingObject object(kind);
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&object, &event);
    QCOMPARE(recorded.boxes.size(), size_t{1});
    QCOMPARE(recorded.boxes[0].icon, MessageBoxes::Icon::kError);
    QCOMPARE(recorded.boxes[0].text, text);
    // The program carries on: the window still answers.
    Load("{}");
    QCOMPARE(main_->ElementsModel().rowCount(), 1);
  }

  // Valid and invalid texts in turn, each valid one shown: nothing piles up.
  void manyLoadsLeaveNoGrowth() {
    // Counted, not kept: a growing record would be growth of its own.
    size_t boxes = 0;
    QString last_box;
    MessageBoxes::SetRecorder([&](const MessageBoxes::Box& box) {
      ++boxes;
      last_box = box.text;
    });
    const QString texts[] = {
        QStringLiteral(R"({"a":[1,{"b":"x"}],"c":{"d":2.5}})"), QStringLiteral(R"({"a":[1,)"),
        QStringLiteral(R"({"k":{"n":null,"t":true}})"), QStringLiteral(R"({"a":"\uZZZZ"})")};
    int loads = 0;
    const auto run = [&](int count) {
      for (int i = 0; i < count; ++i, ++loads) {
        vantory::Guarded([&] {
          main_->LoadDocument(texts[loads % 4]);
          if (main_->Document() == nullptr) return;
          main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
          main_->Json->grab();
        });
      }
    };
    run(100);  // caches of fonts and layouts fill up first
    const size_t before = HeapInUse();
    if (before == 0) QSKIP("the allocator gives no figure of the heap in use");
    run(1000);
    QVERIFY2(HeapInUse() <= before + 64 * 1024,
             qPrintable(QStringLiteral("%1 -> %2 bytes").arg(before).arg(HeapInUse())));
    MessageBoxes::SetRecorder({});
    QCOMPARE(boxes, size_t{550});
    QCOMPARE(last_box, QStringLiteral("'$ZZZZ' is not a valid integer value."));
  }

  void theErrorBoxHasOneOkButton() {
    const auto box = MessageBoxes::Make(
        main_.get(), {MessageBoxes::Icon::kError, QStringLiteral("Vantory"), QStringLiteral("x.")});
    QCOMPARE(box->windowTitle(), QStringLiteral("Vantory"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().front()), QMessageBox::Ok);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Ok));
  }

  // The hidden source window does not keep the program running.
  void closingTheMainWindowEndsTheProgram() {
    QTimer::singleShot(0, main_.get(), [this] { main_->close(); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
  }

 private:
  QString JsonText() const { return QString::fromStdString(main_->Json->Text()); }

  // The list sits in the middle pane, which it shares with the table.
  QRect ValuesInPanes() const {
    return {main_->Values->mapTo(main_->Panes.data(), QPoint()), main_->Values->size()};
  }

  void Load(const char* text) {
    WhenModal(source_, [this, text] {
      source_->Json->setPlainText(QString::fromUtf8(text));
      QTest::mouseClick(source_->PngSpeedButton2, Qt::LeftButton);
    });
    QTest::mouseClick(main_->PngSpeedButton1, Qt::LeftButton);
    QTRY_VERIFY(!source_->isVisible());
  }

  void Drag(int splitter_number, int dx, bool escape) {
    vantory::PaneSplitter* splitter =
        splitter_number == 1 ? main_->Splitter1.data() : main_->Splitter2.data();
    const QPoint start(1, 100);
    QTest::mousePress(splitter, Qt::LeftButton, {}, start);
    QTest::mouseMove(splitter, start + QPoint(dx / 2, 0));
    QTest::mouseMove(splitter, start + QPoint(dx, 0));
    QVERIFY(splitter->Dragging());
    if (escape) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, start + QPoint(dx, 0));
    QVERIFY(!splitter->Dragging());
  }

  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;  // owned by main_
};

VANTORY_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
