// The main window from the keyboard and at its edges: closed panes out of the
// tab order, the first key in a tree or list, captions that are not edited,
// deep trees scrolled sideways, splitters in a narrow window and tool tips.
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <memory>
#include <string>

#include "main_window/dock_row.h"
#include "main_window/frm_main.h"
#include "main_window/pane_splitter.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "source_window/frm_source.h"
#include "text/tip_text.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::TfrmMain;
using vantory::TfrmSource;

class MainWindowKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    source_ = vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    main_->LoadDocument(QStringLiteral(R"({"a":{"x":1},"b":[{"y":2}],"c":"line1\nline2"})"));
  }
  void cleanup() { main_.reset(); }

  void closedPanesAreOutOfTheTabOrder_data() {
    QTest::addColumn<int>("pane");  // 0 tree, 1 list, 2 text
    QTest::newRow("tree closed") << 0;
    QTest::newRow("list closed") << 1;
    QTest::newRow("text pane at width 0") << 2;
  }
  void closedPanesAreOutOfTheTabOrder() {
    QFETCH(int, pane);
    if (pane < 2) {
      main_->Panes->SetPaneWidth(pane, 0);
    } else {
      main_->Panes->SetPaneWidth(1, 5000);  // the list takes all the width
    }
    QWidget* const panes[] = {main_->Elements, main_->Values, main_->Json};
    QWidget* closed = panes[pane];
    QCOMPARE(closed->width(), 0);
    QWidget* open = panes[pane == 0 ? 1 : 0];
    open->setFocus();
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY(QApplication::focusWidget() != closed);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QVERIFY(QApplication::focusWidget() != closed);
    }
    // Opened again, it takes its place in the order once more.
    main_->Panes->SetPaneWidth(pane < 2 ? pane : 1, 200);
    main_->Elements->setFocus();
    QTest::keyClick(main_->Elements, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main_->Json.data());
    QTest::keyClick(main_->Json, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main_->Values.data());
  }

  void theFirstDownSelectsTheFirstItem() {
    main_->Values->setFocus();
    main_->Elements->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main_->Elements, Qt::Key_Down);
    QCOMPARE(main_->Elements->currentIndex().data().toString(), QStringLiteral("JSON Object"));
    QVERIFY(main_->Elements->selectionModel()->isSelected(main_->Elements->currentIndex()));
    QCOMPARE(main_->ValuesModel().rowCount(), 3);

    main_->Values->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main_->Values, Qt::Key_Down);
    QCOMPARE(main_->Values->currentIndex().row(), 0);
    QVERIFY(main_->Values->selectionModel()->isSelected(main_->Values->currentIndex()));
    QTest::keyClick(main_->Values, Qt::Key_Down);
    QCOMPARE(main_->Values->currentIndex().row(), 1);
  }

  void clickingASelectedNodeOpensNoEditor() {
    vantory::LazyTreeView& tree = *main_->Elements;
    const QModelIndex root = main_->ElementsModel().index(0, 0);
    tree.setCurrentIndex(root);
    const QPoint centre = tree.visualRect(root).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centre);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::keyClick(&tree, Qt::Key_F2);
    QCOMPARE(tree.indexWidget(root), nullptr);
  }

  void deepTreesScrollSideways() {
    std::string deep = "{\"v\":1}";
    for (int i = 0; i < 20; ++i) deep = "{\"level " + std::to_string(i) + "\":" + deep + "}";
    main_->LoadDocument(QString::fromStdString(deep));
    main_->Elements->expandAll();
    QTRY_VERIFY(main_->Elements->horizontalScrollBar()->maximum() > 0);
  }

  void splitterDragToTheRightNeverNarrowsAPane() {
    main_->resize(450, 455);
    QTRY_COMPARE(main_->Panes->width(), 450);
    QCOMPARE(main_->Json->width(), 0);
    vantory::PaneSplitter* splitter = main_->Splitter1;
    const QPoint start(1, 100);
    QTest::mousePress(splitter, Qt::LeftButton, {}, start);
    QTest::mouseMove(splitter, start + QPoint(40, 0));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, start + QPoint(40, 0));
    QCOMPARE(main_->Panes->PaneWidth(0), 256);
  }

  void listValuesCutShortHaveTheirFullTextAsTip() {
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    vantory::LazyTreeView& list = *main_->Values;
    const QModelIndex value = main_->ValuesModel().index(2, 1);
    QCOMPARE(value.data().toString(), QStringLiteral("line1\nline2"));
    const QPoint at = list.visualRect(value).center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("line1\nline2"));
    QToolTip::hideText();
  }

  void aSelectionShowsTheWaitCursorWhileItWorks() {
    QList<Qt::CursorShape> during;
    const auto watch =
        connect(&main_->ValuesModel(), &QAbstractItemModel::modelReset, this, [&during] {
          const QCursor* cursor = QGuiApplication::overrideCursor();
          during.append(cursor ? cursor->shape() : Qt::ArrowCursor);
        });
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    disconnect(watch);
    QVERIFY(!during.isEmpty());
    QCOMPARE(during.back(), Qt::WaitCursor);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void aMegabyteValueIsMeasuredOnlyAsFarAsACellShows() {
    main_->LoadDocument(QStringLiteral("{\"blob\":\"%1\"}").arg(QString(1'000'000, 'f')));
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    vantory::LazyTreeView& list = *main_->Values;
    const QModelIndex value = main_->ValuesModel().index(0, 1);
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    const int width = list.itemDelegateForIndex(value)->sizeHint(option, value).width();
    // 2,048 characters and an ellipsis, some 8,000 px, not the 4,000,000 px of the whole text.
    QVERIFY2(width < 20'000, qPrintable(QString::number(width)));
    list.grab();
    QVERIFY(main_->Json->Geometry().Rows().RowCount() > 1000);
  }

  void tipTextsAreCappedToReadableRows() {
    const QString ellipsis(QChar(0x2026));
    QCOMPARE(vantory::TipText(QString()), QString());
    QCOMPARE(vantory::TipText(QStringLiteral("a\nb\n")), QStringLiteral("a\nb\n"));
    const QString row(100, QLatin1Char('k'));
    QCOMPARE(vantory::TipText(row + row + "kk"), row + '\n' + row + "\nkk");
    // A 100,000-character key: twelve rows of 100, then an ellipsis.
    const QString tip = vantory::TipText(QString(100'000, QLatin1Char('k')));
    QCOMPARE(tip.count(QLatin1Char('\n')), 11);
    QCOMPARE(tip.size(), 12 * 100 + 11 + 1);
    QVERIFY(tip.endsWith(ellipsis));
    QString lines;
    for (int i = 0; i < 20; ++i) lines += QStringLiteral("line %1\n").arg(i);
    QCOMPARE(vantory::TipText(lines).count(QLatin1Char('\n')), 11);
  }

 private:
  std::unique_ptr<TfrmMain> main_;
  TfrmSource* source_ = nullptr;  // owned by main_
};

VANTORY_TEST_MAIN(MainWindowKeysTest)
#include "main_window_keys_test.moc"
