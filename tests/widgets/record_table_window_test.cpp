// View > Table in the main window: an array of records shows as a table in
// the list pane, Enter goes to a row's item, and the table copies as CSV.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "main_window/frm_main.h"
#include "main_window/list_pane.h"
#include "model/element_tree_model.h"
#include "table/record_table_model.h"
#include "table/record_table_view.h"
#include "view/document_view.h"
#include "views/lazy_tree_view.h"
#include "widget_test_fixture.h"

using vantory::TfrmMain;

namespace {

// Not a raw string: its escaped quotation marks would confuse moc.
constexpr char kDocument[] =
    "{\"people\":[{\"id\":2,\"name\":\"b\"},{\"id\":10,\"name\":\"a, \\\"q\\\"\"},\"odd\"],"
    "\"one\":{\"k\":1}}";

// The node of the top object's member at row.
int32_t MemberNode(const TfrmMain& window, int row) {
  const vantory::ElementTreeModel& tree = window.ElementsModel();
  return tree.NodeOf(tree.index(row, 0, window.View().TopIndex()));
}

}  // namespace

class RecordTableWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QSettings().remove(QStringLiteral("View/Table"));
    vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    QVERIFY(main_->LoadDroppedText(QString::fromUtf8(kDocument)));
    QApplication::clipboard()->clear();
  }
  void cleanup() { main_.reset(); }

  void tableOnlyWhenAskedAndWhenItSuits() {
    vantory::ListPane& pane = main_->MiddlePane();
    main_->View().SelectNode(MemberNode(*main_, 0));
    QVERIFY(!pane.ShowsTable());
    QVERIFY(!pane.CopyCsvAction->isEnabled());
    pane.TableAction->setChecked(true);
    QVERIFY(pane.ShowsTable());
    QCOMPARE(pane.Records().Model().columnCount(), 4);  // item, id, name, (value)
    // An object shows in the list whatever the choice.
    main_->View().SelectNode(MemberNode(*main_, 1));
    QVERIFY(!pane.ShowsTable());
    QCOMPARE(main_->Values->model()->rowCount(), 1);

    // The choice is remembered for the next window.
    std::unique_ptr<TfrmMain> next;
    vantory::testing::CreateWindows(next);
    QVERIFY(next->MiddlePane().TableAction->isChecked());
    pane.TableAction->setChecked(false);
    QVERIFY(!QSettings().value(QStringLiteral("View/Table")).toBool());
  }

  // Sorted, the rows still lead to their own items.
  void enterGoesToTheRowsItemAndBackspaceBack() {
    vantory::ListPane& pane = main_->MiddlePane();
    pane.TableAction->setChecked(true);
    const int32_t people = MemberNode(*main_, 0);
    main_->View().SelectNode(people);
    vantory::LazyTreeView& table = pane.Records().Table();
    vantory::RecordTableModel& model = pane.Records().Model();
    QSignalSpy sorted(&model, &vantory::RecordTableModel::SortEnded);
    table.header()->setSortIndicator(1, Qt::DescendingOrder);
    QVERIFY(sorted.wait(5000));
    QCOMPARE(model.ItemOfRow(0), 1);  // id 10 before id 2

    table.setFocus();
    table.setCurrentIndex(model.index(0, 0));
    QCOMPARE(main_->View().Row(), 1);
    QTest::keyClick(&table, Qt::Key_Return);
    const vantory::ElementTreeModel& tree = main_->ElementsModel();
    QCOMPARE(main_->View().Node(), tree.NodeOf(tree.index(1, 0, tree.IndexOfNode(people))));
    QVERIFY(!pane.ShowsTable());
    QVERIFY(main_->Values->hasFocus());

    QTest::keyClick(main_->Values, Qt::Key_Backspace);
    QCOMPARE(main_->View().Node(), people);
    QVERIFY(pane.ShowsTable());
  }

  void copiesTheTableOrTheSelectedRows() {
    vantory::ListPane& pane = main_->MiddlePane();
    pane.TableAction->setChecked(true);
    main_->View().SelectNode(MemberNode(*main_, 0));
    pane.CopyCsvAction->trigger();
    QTRY_COMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("id,name,\r\n2,b,\r\n10,\"a, \"\"q\"\"\",\r\n,,odd\r\n"));

    vantory::LazyTreeView& table = pane.Records().Table();
    table.selectionModel()->select(table.model()->index(1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table.selectionModel()->select(table.model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("id\tname\t\r\n10\t\"a, \"\"q\"\"\"\t\r\n\t\todd\r\n"));
  }

 private:
  std::unique_ptr<TfrmMain> main_;
};

VANTORY_TEST_MAIN(RecordTableWindowTest)
#include "record_table_window_test.moc"
