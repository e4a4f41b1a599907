// The lazy tree view as a user drives it: keys, clicks, typing and showing hidden rows.
#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <memory>

#include "views/lazy_tree_view.h"
#include "widget_test_fixture.h"

namespace {

using vantory::LazyTreeView;

// top
//   alpha
//     apple
//     avocado
//   beta
//   gamma
//     grape
// other
void Fill(QStandardItemModel& model) {
  auto* top = new QStandardItem("top");
  auto* alpha = new QStandardItem("alpha");
  alpha->appendRow(new QStandardItem("apple"));
  alpha->appendRow(new QStandardItem("avocado"));
  auto* gamma = new QStandardItem("gamma");
  gamma->appendRow(new QStandardItem("grape"));
  top->appendRow(alpha);
  top->appendRow(new QStandardItem("beta"));
  top->appendRow(gamma);
  model.appendRow(top);
  model.appendRow(new QStandardItem("other"));
}

}  // namespace

class LazyTreeViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    model_ = std::make_unique<QStandardItemModel>();
    Fill(*model_);
    view_ = std::make_unique<LazyTreeView>();
    view_->setHeaderHidden(true);
    view_->setModel(model_.get());
    view_->resize(300, 400);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    view_->setFocus();
  }
  void cleanup() {
    view_.reset();
    model_.reset();
  }

  void arrowKeysWalkExpandAndCollapse() {
    const QModelIndex top = model_->index(0, 0);
    view_->setCurrentIndex(top);
    QTest::keyClick(view_.get(), Qt::Key_Right);
    QVERIFY(view_->isExpanded(top));
    QCOMPARE(view_->currentIndex(), top);
    QTest::keyClick(view_.get(), Qt::Key_Right);
    QCOMPARE(Caption(), QStringLiteral("alpha"));
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QCOMPARE(Caption(), QStringLiteral("beta"));
    QTest::keyClick(view_.get(), Qt::Key_Left);
    QCOMPARE(Caption(), QStringLiteral("top"));
    QTest::keyClick(view_.get(), Qt::Key_Left);
    QVERIFY(!view_->isExpanded(top));
    QTest::keyClick(view_.get(), Qt::Key_End);
    QCOMPARE(Caption(), QStringLiteral("other"));
    QTest::keyClick(view_.get(), Qt::Key_Home);
    QTest::keyClick(view_.get(), Qt::Key_Asterisk, Qt::ShiftModifier);
    QVERIFY(view_->isExpanded(model_->index(0, 0, top)));
    QTest::keyClick(view_.get(), Qt::Key_End);
    QCOMPARE(Caption(), QStringLiteral("other"));
    QTest::keyClick(view_.get(), Qt::Key_Up);
    QCOMPARE(Caption(), QStringLiteral("grape"));
  }

  void clickingTheBoxTogglesAndClickingTheCaptionSelects() {
    const QModelIndex top = model_->index(0, 0);
    const QRect caption = view_->visualRect(top);
    const QPoint box(caption.left() - view_->indentation() / 2, caption.center().y());
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, box);
    QVERIFY(view_->isExpanded(top));
    QVERIFY(!view_->selectionModel()->hasSelection());
    const QModelIndex beta = model_->index(1, 0, top);
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, view_->visualRect(beta).center());
    QCOMPARE(view_->currentIndex(), beta);
    QVERIFY(view_->selectionModel()->isSelected(beta));
    QCOMPARE(view_->indexAt(view_->visualRect(beta).center()), beta);
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, box);
    QVERIFY(!view_->isExpanded(top));
    QVERIFY(!view_->visualRect(beta).isValid());  // hidden
  }

  void showingAHiddenNodeExpandsItsParents() {
    const QModelIndex grape = model_->index(0, 0, model_->index(2, 0, model_->index(0, 0)));
    view_->setCurrentIndex(grape);
    QVERIFY(view_->isExpanded(grape.parent()));
    QVERIFY(view_->isExpanded(grape.parent().parent()));
    QVERIFY(view_->viewport()->rect().contains(view_->visualRect(grape).center()));
  }

  void typingGoesToTheNextRowStartingWithIt() {
    view_->expandAll();
    view_->setCurrentIndex(model_->index(0, 0));
    QTest::keyClicks(view_.get(), QStringLiteral("g"));
    QCOMPARE(Caption(), QStringLiteral("gamma"));
    QTest::keyClicks(view_.get(), QStringLiteral("g"));  // the same letter: the next one
    QCOMPARE(Caption(), QStringLiteral("grape"));
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(view_.get(), QStringLiteral("av"));
    QCOMPARE(Caption(), QStringLiteral("avocado"));
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(view_.get(), QStringLiteral("t"));  // wraps round
    QCOMPARE(Caption(), QStringLiteral("top"));
  }

  void aHeaderCutsRowsIntoColumns() {
    QStandardItemModel table(3, 2);
    for (int row = 0; row < 3; ++row) {
      table.setItem(row, 0, new QStandardItem(QStringLiteral("key %1").arg(row)));
      table.setItem(row, 1, new QStandardItem(QStringLiteral("value %1").arg(row)));
    }
    LazyTreeView list;
    list.setModel(&table);
    list.setRootIsDecorated(false);
    list.header()->resizeSection(0, 100);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QModelIndex value = table.index(1, 1);
    const QRect cell = list.visualRect(value);
    QCOMPARE(cell.left(), 100);
    QCOMPARE(list.indexAt(cell.center()), value);
    QCOMPARE(list.indexAt(QPoint(10, cell.center().y())), table.index(1, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(list.selectionModel()->isRowSelected(1, QModelIndex()));
  }

 private:
  QString Caption() const { return view_->currentIndex().data().toString(); }

  std::unique_ptr<QStandardItemModel> model_;
  std::unique_ptr<LazyTreeView> view_;
};

VANTORY_TEST_MAIN(LazyTreeViewTest)
#include "lazy_tree_view_test.moc"
