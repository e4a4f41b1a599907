// View > Follow in the window: offered for a file of JSON Lines only, new
// lines come in as rows of the tree and the list while the reload bar stays
// away, a line that is not JSON is told in the status bar, and turning it off
// gives the file's changes back to the reload bar.
#include <ujson/ujson.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/file_writes.h"
#include "main_window/files/follow_commands.h"
#include "main_window/files/reload_bar.h"
#include "main_window/files/watch_commands.h"
#include "main_window/find/find_bar.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "view/document_view.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::TfrmMain;

using vantory::testing::WriteToFile;

class FollowWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    vantory::testing::CreateWindows(main_);
    main_->Watches().Watch().SetSettleMilliseconds(20);
    main_->Watches().ReloadAutomaticallyAction->setChecked(false);
  }
  void cleanup() { main_.reset(); }

  void followIsOfferedForJsonLinesFilesOnly() {
    const QTemporaryDir dir;
    const QString object = dir.filePath(QStringLiteral("one.json"));
    WriteToFile(object, "{\"a\":1}", true);
    const QString lines = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(lines, "{\"a\":1}\n", true);
    QAction& follow = *main_->Follows().FollowAction;
    main_->OpenFile(object);
    QVERIFY(!follow.isEnabled());
    main_->OpenFile(lines);
    QVERIFY(follow.isEnabled());
    follow.setChecked(true);
    main_->OpenFile(object);  // another document ends following
    QVERIFY(!follow.isChecked());
    QVERIFY(!follow.isEnabled());
  }

  void newLinesComeInAsRowsAndTheReloadBarStaysAway() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "{\"n\":1}\n{\"n\":2}\n", true);
    main_->OpenFile(path);
    const QModelIndex top = main_->View().TopIndex();
    main_->View().SelectNode(main_->ElementsModel().NodeOf(top));
    main_->Follows().FollowAction->setChecked(true);

    WriteToFile(path, "{\"n\":3}\n{\"n\":");
    QTRY_COMPARE(main_->ElementsModel().rowCount(main_->View().TopIndex()), 3);
    QCOMPARE(main_->ValuesModel().rowCount(), 3);
    // The tree keeps what is open.
    QVERIFY(main_->Elements->isExpanded(main_->View().TopIndex()));
    WriteToFile(path, "4}\n{\"n\":\n{\"n\":6}\n");
    QTRY_COMPARE(main_->ValuesModel().rowCount(), 5);
    QVERIFY(main_->StatusBar->currentMessage().startsWith(QStringLiteral("Line 5 ")));
    QVERIFY(!main_->FileChangedBar->isVisibleTo(main_.get()));

    // Off, a change is the reload bar's again.
    main_->Follows().FollowAction->setChecked(false);
    WriteToFile(path, "{\"n\":7}\n");
    QTRY_VERIFY(main_->FileChangedBar->isVisibleTo(main_.get()));
    QCOMPARE(main_->ValuesModel().rowCount(), 5);
  }

  void theTextKeepsItsCaretAndSelectionAsItGrows() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n", true);
    main_->OpenFile(path);
    main_->View().SelectNode(main_->ElementsModel().NodeOf(main_->View().TopIndex()));
    main_->Follows().FollowAction->setChecked(true);
    WriteToFile(path, "{\"n\":4}\n");
    QTRY_COMPARE(main_->ValuesModel().rowCount(), 4);

    const vantory::TextPosition anchor{1, 2};
    const vantory::TextPosition cursor{3, 3};
    main_->Json->Select(anchor, cursor);
    WriteToFile(path, "{\"n\":5}\n{\"n\":6}\n");
    QTRY_COMPARE(main_->ValuesModel().rowCount(), 6);
    QCOMPARE(main_->Json->SelectionStart(), anchor);
    QCOMPARE(main_->Json->CursorPosition(), cursor);
  }

  void searchesAfterGrowthReadTheNewItems() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "{\"n\":1}\n", true);
    main_->OpenFile(path);
    main_->Follows().FollowAction->setChecked(true);
    WriteToFile(path, "{\"n\":2}\n");
    QTRY_COMPARE(main_->ElementsModel().rowCount(main_->View().TopIndex()), 2);
    WriteToFile(path, "{\"n\":3}\n");
    QTRY_COMPARE(main_->ElementsModel().rowCount(main_->View().TopIndex()), 3);

    main_->OpenFind();
    vantory::FindBar& find = *main_->Find;
    find.SetMode(vantory::FindMode::kQuery);
    QTest::keyClicks(find.Edit, QStringLiteral("$[?@.n > 1]"));
    QTRY_COMPARE(find.Status->text(), QStringLiteral("1 of 2"));
    find.SetMode(vantory::FindMode::kText);
    find.Edit->setText(QStringLiteral("3"));
    QTRY_COMPARE(find.Status->text(), QStringLiteral("1 of 1"));
  }

 private:
  std::unique_ptr<TfrmMain> main_;
};

VANTORY_TEST_MAIN(FollowWindowTest)
#include "follow_window_test.moc"
