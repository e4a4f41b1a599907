// Finding one's way in the main window: back and forward by key, mouse and
// tool bar; the path and size of the value under the caret; the opened file's
// text in the source window; arrays inside arrays given nodes on demand; and
// the counts the tree and the list show beside their texts.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

#include "main_window/frm_main.h"
#include "main_window/navigation/all_containers_option.h"
#include "main_window/navigation/path_summary.h"
#include "model/element_tree_model.h"
#include "model/tree_navigation.h"
#include "model/value_list_model.h"
#include "source_window/frm_source.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::TfrmMain;
using vantory::TfrmSource;

namespace {

constexpr char kDocument[] = R"({"a":{"b":[{"c":1}]},"m":[[1,2],[3,[4]]],"s":"x"})";

QString SelectedCaption(const TfrmMain& main) {
  return main.Elements->currentIndex().data().toString();
}

QToolButton* ToolButton(const TfrmMain& main, const QString& caption) {
  for (QToolButton* button : main.Panel1->findChildren<QToolButton*>()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

void SelectPath(TfrmMain& main, const vantory::DocumentPath& path) {
  main.View().SelectNode(vantory::NodeAtPath(main.View().Tree().Tree(), path));
}

void PressMouseButton(QWidget& widget, Qt::MouseButton button) {
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

}  // namespace

class NavigationTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QSettings().remove(QStringLiteral("View/ShowAllContainers"));
    source_ = vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    QVERIFY(main_->LoadDroppedText(QString::fromUtf8(kDocument)));
  }
  void cleanup() { main_.reset(); }

  // Keys, the mouse's side buttons and the tool bar all go through one history.
  void backAndForwardFromKeysMouseAndToolBar() {
    QToolButton* back = ToolButton(*main_, QStringLiteral("Back"));
    QToolButton* forward = ToolButton(*main_, QStringLiteral("Forward"));
    QVERIFY(back != nullptr && forward != nullptr);
    QVERIFY(!back->isEnabled());
    main_->Elements->setFocus();
    SelectPath(*main_, {vantory::PathStep::Member("a")});
    QTest::keyClick(main_->Elements, Qt::Key_Backspace);  // the parent key
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$"));
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    QTest::keyClick(main_->Elements, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.a"));
    QTest::keyClick(main_->Json, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$"));
    QVERIFY(!back->isEnabled());
    PressMouseButton(*main_->Values->viewport(), Qt::ForwardButton);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.a"));
    forward->click();
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$"));
    QVERIFY(!forward->isEnabled());
    PressMouseButton(*main_->Json->viewport(), Qt::BackButton);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.a"));
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("a"));

    // A new document starts a history of its own.
    QVERIFY(main_->LoadDroppedText(QStringLiteral("[1]")));
    QVERIFY(!back->isEnabled());
    QVERIFY(!forward->isEnabled());
  }

  // The caret's value: its path and summary in the status bar, and Copy Path
  // copies it; a node selected again shows the node's own.
  void thePathFollowsTheCaret() {
    SelectPath(*main_, {vantory::PathStep::Member("a")});
    QCOMPARE(main_->Summary->text(), QStringLiteral("object \u00B7 1 member \u00B7 15 B"));
    main_->Json->setFocus();
    // The node's text is one line: {"b": [{"c": 1}]}; byte 9 is in the key "c".
    for (int i = 0; i < 9; ++i) QTest::keyClick(main_->Json, Qt::Key_Right);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.a.b[0].c"));
    QCOMPARE(main_->Summary->text(), QStringLiteral("number \u00B7 1 B"));
    main_->CopyPathAction->trigger();
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("$.a.b[0].c"));
    for (int i = 0; i < 7; ++i) QTest::keyClick(main_->Json, Qt::Key_Left);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.a.b"));
    QCOMPARE(main_->Summary->text(), QStringLiteral("array \u00B7 1 item \u00B7 9 B"));
    SelectPath(*main_, {});
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$"));
  }

  // A large value's size comes between events; a new place drops the count.
  void aLargeSizeIsCountedBetweenEvents() {
    std::string items = "[0";
    for (int i = 1; i < 3 * static_cast<int>(vantory::PathSummary::kSliceValues); ++i) {
      items += ",1";
    }
    items += "]";
    QVERIFY(main_->LoadDroppedText(QString::fromStdString(R"({"big":)" + items + "}")));
    QVERIFY(main_->Summary->Counting());
    QCOMPARE(main_->Summary->text(), QStringLiteral("object \u00B7 1 member"));
    QTRY_VERIFY(!main_->Summary->Counting());
    QVERIFY(main_->Summary->text().endsWith(QStringLiteral(" KB")));
    main_->View().SelectRow(0);
    QVERIFY(main_->Summary->Counting());
    main_->View().SelectNode(-1);
    QVERIFY(!main_->Summary->Counting());
    QVERIFY(main_->Summary->text().isEmpty());
  }

  // The top of JSON Lines counts its values, and its size is that of its lines.
  void aJsonLinesTopCountsItsValues() {
    QVERIFY(main_->LoadDroppedText(QStringLiteral("{\"a\":1}\n[2]\n3\n")));
    QCOMPARE(main_->Summary->text(), QStringLiteral("array \u00B7 3 items \u00B7 15 B"));
    QCOMPARE(main_->ElementsModel().index(0, 0).data(vantory::ElementTreeModel::kCountRole),
             QVariant(QStringLiteral("[3]")));
  }

  // Source after a file was opened shows that file's text, once: what the user
  // leaves there stays for the next showing.
  void sourceShowsTheOpenedFilesText() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.json"));
    const QByteArray bytes = "{\"file\": [1, 2]}\n";
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    QVERIFY(main_->OpenFile(path));
    QString shown;
    vantory::testing::WhenModal(source_, [&] {
      shown = source_->Text();
      source_->Json->setPlainText(QStringLiteral("{\"edited\": 1}"));
      source_->PngSpeedButton1Click();
    });
    main_->SourceAction->trigger();
    QCOMPARE(shown, QString::fromUtf8(bytes));
    vantory::testing::WhenModal(source_, [&] {
      shown = source_->Text();
      source_->PngSpeedButton2Click();
    });
    main_->SourceAction->trigger();
    QCOMPARE(shown, QStringLiteral("{\"edited\": 1}"));
    // OK loads it as the source window's text.
    QCOMPARE(main_->ElementsModel().index(0, 0).data().toString(), QStringLiteral("JSON Object"));
    QVERIFY(main_->CurrentFile().isEmpty());
  }

  // Enter on an array inside an array turns Show All Containers on and goes to
  // its node; turning it off goes back to the nearest node there is.
  void arraysInsideArraysGetNodesOnDemand() {
    auto* option = main_->findChild<vantory::AllContainersOption*>();
    QVERIFY(option != nullptr);
    QVERIFY(!option->Action->isChecked());
    SelectPath(*main_, {vantory::PathStep::Member("m", 1)});
    QCOMPARE(main_->ElementsModel().rowCount(main_->Elements->currentIndex()), 0);
    main_->Values->setFocus();
    main_->Values->setCurrentIndex(main_->Values->model()->index(1, 0));
    QTest::keyClick(main_->Values, Qt::Key_Return);
    QVERIFY(option->Action->isChecked());
    QVERIFY(QSettings().value(QStringLiteral("View/ShowAllContainers")).toBool());
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("[1]"));
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.m[1]"));
    QVERIFY(main_->StatusBar->currentMessage().contains(QStringLiteral("Show All Containers")));
    QCOMPARE(main_->ElementsModel().rowCount(main_->Elements->currentIndex()), 1);

    // Back to the node before, in the new tree.
    QVERIFY(main_->View().GoBack());
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.m"));
    QVERIFY(main_->View().GoForward());
    option->Action->setChecked(false);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.m"));
    QCOMPARE(main_->ElementsModel().rowCount(main_->Elements->currentIndex()), 0);
  }

  // The tree's rows say their counts to assistive tools, beside the caption.
  void treeRowsCarryTheirCounts() {
    const QModelIndex top = main_->ElementsModel().index(0, 0);
    const QModelIndex m = main_->ElementsModel().index(1, 0, top);
    QCOMPARE(m.data().toString(), QStringLiteral("m"));
    QCOMPARE(m.data(vantory::ElementTreeModel::kCountRole).toString(), QStringLiteral("[2]"));
    QCOMPARE(m.data(Qt::AccessibleTextRole).toString(), QStringLiteral("m, 2 items"));
    QCOMPARE(top.data(Qt::AccessibleTextRole).toString(), QStringLiteral("JSON Object, 3 members"));
  }

  // The list's value text of a container stays "<Object>" or "<Array>"; its
  // count comes beside it from its own role and never reaches a copy.
  void listRowsKeepTheirValueTextBesideTheirCounts() {
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    const auto& values = main_->ValuesModel();
    using vantory::ValueListModel;
    const struct {
      int row;
      const char* text;
      const char* count;
      const char* accessible;
    } rows[] = {{0, "<Object>", "{1}", "<Object>, 1 member"},
                {1, "<Array>", "[2]", "<Array>, 2 items"},
                {2, "x", "", ""}};
    for (const auto& row : rows) {
      const QModelIndex value = values.index(row.row, ValueListModel::kValueColumn);
      QCOMPARE(value.data().toString(), QString::fromUtf8(row.text));
      QCOMPARE(value.data(ValueListModel::kCountRole).toString(), QString::fromUtf8(row.count));
      QCOMPARE(value.data(Qt::AccessibleTextRole).toString(), QString::fromUtf8(row.accessible));
    }
    QVERIFY(
        !values.index(1, ValueListModel::kKeyColumn).data(ValueListModel::kCountRole).isValid());

    main_->Values->setFocus();
    main_->Values->setCurrentIndex(values.index(1, 0));
    QTest::keyClick(main_->Values, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("[[1,2],[3,[4]]]"));
  }

 private:
  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;
};

VANTORY_TEST_MAIN(NavigationTest)
#include "navigation_test.moc"
