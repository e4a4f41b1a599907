// The find bar's JSONPath and regular-expression modes in the main window:
// stepping through query results as through text matches, the path copied,
// marks in the tree, the Query Results list, and what a bad query or pattern
// says.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <memory>

#include "main_window/find/find_bar.h"
#include "main_window/find/query_results_panel.h"
#include "main_window/frm_main.h"
#include "model/document_path.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "query/query_results_model.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::FindBar;
using vantory::FindMode;
using vantory::TfrmMain;

class QueryFindTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    main_->LoadDocument(
        QStringLiteral(R"({"a":{"id":1,"b":{"id":2}},"list":[{"id":3},{"x":0}],"id":4})"));
    main_->OpenFind();
    find_ = main_->Find;
  }
  void cleanup() {
    main_.reset();
    QSettings().remove(QStringLiteral("Find/Mode"));
  }

  void stepsThroughResultsInNodelistOrder() {
    QTest::keyClick(find_->Edit, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(find_->Mode(), FindMode::kQuery);
    QTest::keyClicks(find_->Edit, QStringLiteral("$..id"));
    QTRY_COMPARE(find_->Status->text(), QStringLiteral("1 of 4"));
    const auto place = [this] {
      return QStringLiteral("%1 %2").arg(find_->Status->text(),
                                         vantory::JsonPathText(main_->View().Path()));
    };
    QCOMPARE(place(), QStringLiteral("1 of 4 $.id"));
    QTest::keyClick(find_->Edit, Qt::Key_Return);
    QCOMPARE(place(), QStringLiteral("2 of 4 $.a.id"));
    // The list marks the results among the node's rows: id, not b.
    const vantory::ValueListModel& rows = main_->ValuesModel();
    QVERIFY(rows.data(rows.index(0, 0), Qt::FontRole).value<QFont>().bold());
    QVERIFY(!rows.data(rows.index(1, 0), Qt::FontRole).value<QFont>().bold());
    QTest::keyClick(find_->Edit, Qt::Key_F3);
    QCOMPARE(place(), QStringLiteral("3 of 4 $.a.b.id"));
    QTest::keyClick(find_->Edit, Qt::Key_F3);
    QTest::keyClick(find_->Edit, Qt::Key_F3);
    QCOMPARE(place(), QStringLiteral("1 of 4 $.id"));
    QTest::keyClick(find_->Edit, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(place(), QStringLiteral("4 of 4 $.list[0].id"));
    // The tree and list went there too, and the path copies as after a text match.
    QVERIFY(main_->ElementsModel().NodeHandle(main_->Elements->currentIndex()) ==
            main_->View().NodeHandle());
    QTest::keyClick(find_->Edit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("$.list[0].id"));
  }

  void resultsAreMarkedListedAndCopied() {
    find_->SetMode(FindMode::kQuery);
    QTest::keyClicks(find_->Edit, QStringLiteral("$..[?@.id > 1]"));
    QTRY_COMPARE(find_->Status->text(), QStringLiteral("1 of 2"));
    // $.a.b and $.list[0]: containers, so nodes of the tree.
    main_->Elements->expandAll();
    QStringList marked;
    vantory::ElementTreeModel& tree = main_->ElementsModel();
    for (int32_t node = 0; node < static_cast<int32_t>(tree.Tree().Size()); ++node) {
      const QModelIndex index = tree.IndexOfNode(node);
      if (tree.data(index, Qt::FontRole).value<QFont>().bold()) {
        marked << tree.data(index).toString();
      }
    }
    QCOMPARE(marked, (QStringList{"b", "Element 1"}));

    main_->QueryResultsAction->trigger();
    QVERIFY(main_->QueryResults->isVisible());
    const vantory::QueryResultsModel& list = main_->QueryResults->Model();
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.index(1, 0).data().toString(), QStringLiteral("$['list'][0]"));
    QCOMPARE(list.index(1, 1).data().toString(), QStringLiteral(R"({"id":3})"));
    QTest::mouseClick(main_->QueryResults->List->viewport(), Qt::LeftButton, {},
                      main_->QueryResults->List->visualRect(list.index(1, 0)).center());
    QCOMPARE(find_->Status->text(), QStringLiteral("2 of 2"));
    QCOMPARE(vantory::JsonPathText(main_->View().Path()), QStringLiteral("$.list[0]"));
    main_->QueryResults->CopyButton->click();
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral(R"([{"id":2},{"id":3}])"));
  }

  void textPaneMarksEveryResultsLines() {
    find_->SetMode(FindMode::kQuery);
    QTest::keyClicks(find_->Edit, QStringLiteral("$..id"));
    QTRY_COMPARE(find_->Status->text(), QStringLiteral("1 of 4"));
    const auto marked_lines = [this] {
      const vantory::TextView& text = *main_->Json;
      QList<int> marked;
      for (int line = 0; line < text.Lines().LineCount(); ++line) {
        if (text.LineMarked(line)) marked << line;
      }
      return marked;
    };
    // The root's text: "b": {"id": 2} is one line, and so is each item of list.
    QCOMPARE(QString::fromStdString(main_->Json->Text()).remove(QLatin1Char('\r')),
             QStringLiteral("{\n  \"a\": {\n    \"id\": 1,\n    \"b\": {\"id\": 2}"
                            "\n  },\n  \"list\": [\n    {\"id\": 3},\n    "
                            "{\"x\": 0}\n  ],\n  \"id\": 4\n}"));
    QCOMPARE(marked_lines(), (QList<int>{2, 3, 6, 9}));
    // The current result is selected on top of its mark.
    QCOMPARE(main_->Json->SelectionStart().line, 9);
    // Going to a result in another node marks that node's lines.
    QTest::keyClick(find_->Edit, Qt::Key_Return);
    QCOMPARE(vantory::JsonPathText(main_->View().Path()), QStringLiteral("$.a.id"));
    QCOMPARE(marked_lines(), (QList<int>{1, 2}));
    // A container's result marks all its lines, brackets included; a query
    // that selects nothing marks none.
    main_->View().SelectNode(0);
    find_->Edit->clear();
    QTest::keyClicks(find_->Edit, QStringLiteral("$.list"));
    QTRY_COMPARE(find_->Status->text(), QStringLiteral("1 of 1"));
    QCOMPARE(marked_lines(), (QList<int>{5, 6, 7, 8}));
    find_->Edit->clear();
    QTest::keyClicks(find_->Edit, QStringLiteral("$.none"));
    QTRY_COMPARE(find_->Status->text(), QStringLiteral("No match"));
    QCOMPARE(marked_lines(), QList<int>{});
  }

  void badQueryKeepsTheLastGoodResults() {
    find_->SetMode(FindMode::kQuery);
    QTest::keyClicks(find_->Edit, QStringLiteral("$.a.*"));
    QTRY_COMPARE(find_->Status->text(), QStringLiteral("1 of 2"));
    QTest::keyClicks(find_->Edit, QStringLiteral("["));
    QTRY_VERIFY2(find_->Message->text().startsWith(QStringLiteral("Column 7: ")),
                 qPrintable(find_->Message->text()));
    QVERIFY(find_->Message->isVisible());
    QCOMPARE(find_->Status->text(), QStringLiteral("1 of 2"));
    QTest::keyClick(find_->Edit, Qt::Key_Return);
    QCOMPARE(vantory::JsonPathText(main_->View().Path()), QStringLiteral("$.a.b"));
  }

  void invalidPatternShowsWhy() {
    QTest::keyClick(find_->Edit, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(find_->Mode(), FindMode::kRegex);
    QTest::keyClicks(find_->Edit, QStringLiteral("^li(st"));
    QVERIFY(find_->Message->text().contains(QStringLiteral("missing )")));
    QCOMPARE(find_->Status->text(), QStringLiteral("No match"));
    for (int i = 0; i < 3; ++i) QTest::keyClick(find_->Edit, Qt::Key_Backspace);
    QTest::keyClicks(find_->Edit, QStringLiteral("st$"));
    QVERIFY(find_->Message->text().isEmpty());
    QCOMPARE(find_->Status->text(), QStringLiteral("1 of 1"));
    QCOMPARE(vantory::JsonPathText(main_->View().Path()), QStringLiteral("$.list"));
  }

  void modeIsRemembered() {
    QTest::keyClick(find_->Edit, Qt::Key_R, Qt::AltModifier);
    FindBar other;
    QCOMPARE(other.Mode(), FindMode::kRegex);
    QCOMPARE(other.ModeBox->currentText(), QStringLiteral("Regular expression"));
    // The same key again goes back to plain text.
    QTest::keyClick(find_->Edit, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(FindBar().Mode(), FindMode::kText);
  }

 private:
  std::unique_ptr<TfrmMain> main_;
  QPointer<FindBar> find_;
};

VANTORY_TEST_MAIN(QueryFindTest)
#include "query_find_test.moc"
