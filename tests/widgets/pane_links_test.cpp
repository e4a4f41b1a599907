// The main window as a user finds, copies and moves: Ctrl+F, F3, the status
// bar's path, the copy commands, parent and child moves, linked text, expand all.
#include <ujson/ujson.h>

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "main_window/copy_commands.h"
#include "main_window/find/find_bar.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "view/document_view.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::CopyKind;
using vantory::TfrmMain;

namespace {

constexpr char kDocument[] =
    R"({"a":{"b":[1,2,{"needle":true}]},"c d":"a needle","list":[[{"k":"v"}],"x"],"n":2.5})";

QString Clipboard() { return QApplication::clipboard()->text(); }

QString SelectedCaption(const TfrmMain& window) {
  return window.Elements->currentIndex().data().toString();
}

}  // namespace

class PaneLinksTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    vantory::testing::CreateWindows(main_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    main_->LoadDocument(QString::fromUtf8(kDocument));
    QApplication::clipboard()->clear();
  }
  void cleanup() { main_.reset(); }

  // The user's path: Ctrl+F, type, Escape, Ctrl+Shift+C; then again with F3.
  void findThenCopyThePathOfEachMatch() {
    QTest::keyClick(main_.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(main_->Find->isVisible());
    QVERIFY(main_->Find->Edit->hasFocus());
    QTest::keyClicks(main_->Find->Edit, QStringLiteral("needle"));
    QTRY_COMPARE(main_->Find->StatusText(), QStringLiteral("1 of 2"));
    // The match's node is selected, its row current, and the bar keeps the focus.
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("Element 3"));
    QCOMPARE(main_->Values->currentIndex().row(), 0);
    QVERIFY(main_->Find->Edit->hasFocus());
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.a.b[2].needle"));
    QTest::keyClick(main_->Find->Edit, Qt::Key_Escape);
    QVERIFY(!main_->Find->isVisible());
    QTest::keyClick(main_.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Clipboard(), QStringLiteral("$.a.b[2].needle"));

    QTest::keyClick(main_.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(main_->Find->Edit->text(), QStringLiteral("needle"));
    QTest::keyClick(main_->Find->Edit, Qt::Key_F3);
    QCOMPARE(main_->Find->StatusText(), QStringLiteral("2 of 2"));
    QTest::keyClick(main_->Find->Edit, Qt::Key_Escape);
    QTest::keyClick(main_.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Clipboard(), QStringLiteral("$['c d']"));
    // F3 wraps around to the first match; Shift+F3 back to the last.
    QTest::keyClick(main_.get(), Qt::Key_F3);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.a.b[2].needle"));
    QTest::keyClick(main_.get(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$['c d']"));
  }

  // The panes' answers to a match (the tree's selection, the list's row) are
  // no changes of their own: the match moves the node and writes the path once.
  void aMatchWritesThePathOnce() {
    main_->OpenFind();
    QTest::keyClicks(main_->Find->Edit, QStringLiteral("needle"));
    QTRY_COMPARE(main_->Find->StatusText(), QStringLiteral("1 of 2"));
    QSignalSpy node(&main_->View(), &vantory::DocumentView::NodeChanged);
    QSignalSpy path(&main_->View(), &vantory::DocumentView::PathChanged);
    QTest::keyClick(main_->Find->Edit, Qt::Key_F3);
    QCOMPARE(node.size(), 1);
    QCOMPARE(path.size(), 1);
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("JSON Object"));
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$['c d']"));
  }

  // A match in an object in an array in an array: that object has no node.
  void matchesWithoutANodeGoToTheRowOnThePath() {
    main_->OpenFind();
    QTest::keyClicks(main_->Find->Edit, QStringLiteral("v"));
    QTRY_VERIFY(main_->PathLabel->text() == QStringLiteral("$.list[0][0].k"));
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("list"));
    QCOMPARE(main_->Values->currentIndex().row(), 0);
    // The text pane marks the lines of the match inside the node's text.
    QCOMPARE(main_->Json->SelectedText(), QStringLiteral("  [{\"k\": \"v\"}],"));
  }

  // A text that stops matching lets go of the match: its path gives way to the
  // row's, and the bar says so rather than "0 of 0".
  void aTextThatStopsMatchingClearsTheMatch() {
    main_->OpenFind();
    QTest::keyClicks(main_->Find->Edit, QStringLiteral("v"));
    QTRY_VERIFY(main_->PathLabel->text() == QStringLiteral("$.list[0][0].k"));
    QVERIFY(main_->View().Match().has_value());
    QTest::keyClicks(main_->Find->Edit, QStringLiteral("zz"));
    QTRY_COMPARE(main_->Find->StatusText(), QStringLiteral("No match"));
    QVERIFY(!main_->View().Match().has_value());
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$.list[0]"));
    QCOMPARE(main_->Json->SelectedText(), QStringLiteral("  [{\"k\": \"v\"}],"));
  }

  // The status bar shows a format character as an escape and a control
  // character as JSONPath escapes it; Copy path keeps the format character.
  void theShownPathEscapesWhatCannotBeSeen() {
    main_->LoadDocument(QStringLiteral(R"({"\u202Eevil":{"a\tb":1}})"));
    const QModelIndex evil = main_->ElementsModel().index(0, 0, main_->ElementsModel().index(0, 0));
    main_->Elements->setCurrentIndex(evil);
    main_->Values->setCurrentIndex(main_->ValuesModel().index(0, 0));
    QCOMPARE(main_->PathLabel->text(), QStringLiteral(R"($['\u202Eevil']['a\tb'])"));
    QTest::keyClick(main_.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Clipboard(), QStringLiteral(u"$['\u202Eevil']['a\\tb']"));
  }

  void statusBarShowsTheRowOrTheNode() {
    const QModelIndex top = main_->ElementsModel().index(0, 0);
    main_->Elements->setCurrentIndex(top);
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$"));
    main_->Values->setCurrentIndex(main_->ValuesModel().index(1, 0));
    QCOMPARE(main_->PathLabel->text(), QStringLiteral("$['c d']"));
  }

  void copyCommandsPutEachTextOnTheClipboard_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("value of a string") << 1 << int(CopyKind::kValue) << "a needle";
    QTest::newRow("value of a number") << 3 << int(CopyKind::kValue) << "2.5";
    QTest::newRow("value of an object")
        << 0 << int(CopyKind::kValue) << R"({"b":[1,2,{"needle":true}]})";
    QTest::newRow("key") << 1 << int(CopyKind::kKey) << "c d";
    QTest::newRow("indented") << 2 << int(CopyKind::kIndented)
                              << "[\n  [{\"k\": \"v\"}],\n  \"x\"\n]";
    QTest::newRow("path") << 1 << int(CopyKind::kPath) << "$['c d']";
    QTest::newRow("jq path") << 1 << int(CopyKind::kJqPath) << ".[\"c d\"]";
  }
  void copyCommandsPutEachTextOnTheClipboard() {
    QFETCH(int, row);
    QFETCH(int, kind);
    QFETCH(QString, text);
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    main_->Values->setCurrentIndex(main_->ValuesModel().index(row, 0));
    QVERIFY(main_->Copies().CopyShown(static_cast<CopyKind>(kind)));
    QCOMPARE(Clipboard(), text);
  }

  void copyMenuEntriesAndCtrlC() {
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    QMenu menu;
    main_->Copies().AddCopyActions(menu, {vantory::PathStep::Item(0)});
    QStringList captions;
    for (QAction* action : menu.actions()) captions << action->text();
    QCOMPARE(captions, (QStringList{"Copy value", "Copy key", "Copy as indented JSON", "Copy path",
                                    "Copy jq path"}));
    QVERIFY(!menu.actions()[1]->isEnabled());  // an item has no key
    menu.actions()[4]->trigger();
    QCOMPARE(Clipboard(), QStringLiteral(".[0]"));
    // Ctrl+C in the list copies the current row's value.
    main_->Values->setFocus();
    main_->Values->setCurrentIndex(main_->ValuesModel().index(1, 0));
    QTest::keyClick(main_->Values, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("a needle"));
  }

  void enterOpensARowsNodeAndBackspaceGoesBack() {
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    main_->Values->setFocus();
    main_->Values->setCurrentIndex(main_->ValuesModel().index(0, 0));
    QTest::keyClick(main_->Values, Qt::Key_Return);
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("a"));
    main_->Values->setCurrentIndex(main_->ValuesModel().index(0, 0));
    QTest::keyClick(main_->Values, Qt::Key_Return);
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("b"));
    QTest::keyClick(main_->Values, Qt::Key_Backspace);
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("a"));
    main_->Elements->setFocus();
    QTest::keyClick(main_->Elements, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(SelectedCaption(*main_), QStringLiteral("JSON Object"));
  }

  void selectingARowMarksItsLinesInTheText() {
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    main_->Values->setCurrentIndex(main_->ValuesModel().index(2, 0));
    QCOMPARE(main_->Json->SelectedText(),
             QStringLiteral("  \"list\": [\r\n    [{\"k\": \"v\"}],\r\n    \"x\"\r\n  ],"));
  }

  // JSON Lines: each row of the top node marks exactly its own value's lines,
  // whatever the lines of the values before it, and so does a find match.
  void sequenceRowsMarkTheirOwnValuesLines() {
    const QStringList values = {R"({"a":1})", "[1,2]", R"({"b":[1,{"c":2}],"d":{}})", R"("needle")",
                                "[[],{}]"};
    main_->LoadDroppedText(values.join(QLatin1Char('\n')));
    main_->Elements->setCurrentIndex(main_->ElementsModel().index(0, 0));
    QCOMPARE(main_->ValuesModel().rowCount(), values.size());
    for (int row = 0; row < values.size(); ++row) {
      main_->Values->setCurrentIndex(main_->ValuesModel().index(row, 0));
      const QString indented = QString::fromStdString(
          ujson::TJSONDocument::Parse(values[row].toStdString())->AsIndentedText(2));
      QCOMPARE(main_->Json->SelectedText(), indented);
    }
    main_->OpenFind();
    QTest::keyClicks(main_->Find->Edit, QStringLiteral("needle"));
    QTRY_COMPARE(main_->PathLabel->text(), QStringLiteral("$[3]"));
    QCOMPARE(main_->Json->SelectedText(), QStringLiteral("\"needle\""));
  }

  void expandAndCollapseAll() {
    const QModelIndex top = main_->ElementsModel().index(0, 0);
    const QModelIndex a = main_->ElementsModel().index(0, 0, top);
    QVERIFY(!main_->Elements->isExpanded(a));
    main_->ExpandAllAction->trigger();
    QVERIFY(main_->Elements->isExpanded(a));
    main_->Elements->setCurrentIndex(a);
    main_->CollapseAllAction->trigger();
    QVERIFY(!main_->Elements->isExpanded(a));
    QVERIFY(main_->Elements->isExpanded(top));
  }

 private:
  std::unique_ptr<TfrmMain> main_;
};

VANTORY_TEST_MAIN(PaneLinksTest)
#include "pane_links_test.moc"
