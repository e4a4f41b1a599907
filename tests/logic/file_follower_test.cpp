// Following a growing file of JSON Lines through the view: lines appended in
// pieces become new items with new rows and ids, the place stays unless it
// was at the end, a half line waits, a truncated file is read again, and a
// line that is not JSON is left out and told.
#include <ujson/json_array.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "common/file_writes.h"
#include "document/parsed_document.h"
#include "follow/file_follower.h"
#include "lines/indented_line_index.h"
#include "load/document_loader.h"
#include "logic_test_support.h"
#include "model/element_tree.h"
#include "model/tree_navigation.h"
#include "model/value_list_model.h"
#include "view/document_view.h"

using vantory::testing::WriteToFile;

namespace {

// A window's parts without the window: the view, its loader and a follower.
struct Following {
  explicit Following(const QString& path) {
    QVERIFY(loader.OpenFile(path));
    // The tests read with Poll: no event loop runs, so the timer never does.
    follower.Start();
  }
  int TopRows() const { return view.Tree().rowCount(view.TopIndex()); }
  std::string Text() const { return view.Document()->AsText(); }

  vantory::DocumentView view;
  vantory::DocumentLoader loader{view};
  vantory::FileFollower follower{view, loader};
};

}  // namespace

class FileFollowerTest : public QObject {
  Q_OBJECT

 private slots:
  void linesAppendedInPiecesBecomeNewRowsAndTheHalfLineWaits() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "{\"n\":1}\n{\"n\":2,\"in\":{\"x\":[]}}\n", true);
    Following follow(path);
    vantory::ElementTreeModel& tree = follow.view.Tree();
    // The second item's node and its child are made before the growth.
    const QModelIndex second = tree.index(1, 0, follow.view.TopIndex());
    const int32_t second_node = tree.NodeOf(second);
    const int32_t inner_node = tree.NodeOf(tree.index(0, 0, second));
    QVERIFY(inner_node > second_node);
    follow.view.SelectNode(tree.NodeOf(tree.index(0, 0, follow.view.TopIndex())));
    const int32_t selected = follow.view.Node();
    QSignalSpy inserted(&tree, &QAbstractItemModel::rowsInserted);

    WriteToFile(path, "{\"n\":3}\n{\"n\":");
    follow.follower.Poll();
    QCOMPARE(follow.TopRows(), 3);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.front().at(1).toInt(), 2);
    QCOMPARE(inserted.front().at(2).toInt(), 2);
    WriteToFile(path, "4}\n7\n");  // a scalar item gets no node, only a row of the list
    follow.follower.Poll();
    QCOMPARE(follow.TopRows(), 4);
    QCOMPARE(follow.Text(), std::string("{\"n\":1}\r\n{\"n\":2,\"in\":{\"x\":[]}}\r\n{\"n\":3}\r\n"
                                        "{\"n\":4}\r\n7"));
    // Nothing renumbered: old ids stand for the same places, new ones come after.
    QCOMPARE(tree.NodeOf(tree.index(1, 0, follow.view.TopIndex())), second_node);
    QCOMPARE(tree.NodeOf(tree.index(0, 0, tree.IndexOfNode(second_node))), inner_node);
    const int32_t fourth = tree.NodeOf(tree.index(3, 0, follow.view.TopIndex()));
    QVERIFY(fourth > inner_node);
    QCOMPARE(tree.IndexOfNode(fourth).row(), 3);
    QCOMPARE(vantory::NodePath(tree.Tree(), fourth).front().index, 3);
    QCOMPARE(follow.view.Node(), selected);  // not at the end: the place stays
    QCOMPARE(follow.follower.LinesRead(), 5);
  }

  void thePlaceAtTheEndFollowsTheNewEnd() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "{\"n\":1}\n{\"n\":2}\n", true);
    Following follow(path);
    vantory::ElementTreeModel& tree = follow.view.Tree();
    follow.view.SelectNode(tree.NodeOf(tree.index(1, 0, follow.view.TopIndex())));
    WriteToFile(path, "{\"n\":3}\n{\"n\":4}\n");
    follow.follower.Poll();
    QCOMPARE(follow.view.Node(), tree.NodeOf(tree.index(3, 0, follow.view.TopIndex())));
    // Back goes to where the user was before the end, not to each item passed.
    QVERIFY(follow.view.GoBack());
    QCOMPARE(follow.view.Node(), 0);

    // The top's list at its last row moves on to the new last row.
    follow.view.SelectNode(0);
    follow.view.SelectRow(3);
    WriteToFile(path, "5\n");
    follow.follower.Poll();
    QCOMPARE(follow.view.Node(), 0);
    QCOMPARE(follow.view.Row(), 4);
  }

  void aTruncatedFileIsReadFromItsStart() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "[1]\n[2]\n[3]\n", true);
    Following follow(path);
    QSignalSpy restarted(&follow.follower, &vantory::FileFollower::Restarted);
    WriteToFile(path, "", true);
    follow.follower.Poll();
    QCOMPARE(restarted.count(), 1);
    QCOMPARE(follow.Text(), std::string("[1]\r\n[2]\r\n[3]"));  // kept until a line comes
    WriteToFile(path, "{\"new\":1}\n{\"new\":2}\n");
    follow.follower.Poll();
    QCOMPARE(follow.Text(), std::string("{\"new\":1}\r\n{\"new\":2}"));
    WriteToFile(path, "{\"new\":3}\n");
    follow.follower.Poll();
    QCOMPARE(follow.TopRows(), 3);
  }

  void aFileReadAgainByTheUserIsNotAppendedTwice() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "[1]\n[2]\n", true);
    Following follow(path);
    WriteToFile(path, "[3]\n");
    QVERIFY(follow.loader.ReloadFile(path));  // File > Reload before the follower read [3]
    WriteToFile(path, "[4]\n");
    follow.follower.Poll();
    QCOMPARE(follow.Text(), std::string("[1]\r\n[2]\r\n[3]\r\n[4]"));
    // Another tree over the same document is no new reading.
    follow.view.SetAllContainers(true);
    WriteToFile(path, "[5]\n");
    follow.follower.Poll();
    QCOMPARE(follow.Text(), std::string("[1]\r\n[2]\r\n[3]\r\n[4]\r\n[5]"));
  }

  void aLineThatIsNotJsonIsLeftOutAndTold() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "{\"n\":1}\n{\"n\":2}\n", true);
    Following follow(path);
    QSignalSpy skipped(&follow.follower, &vantory::FileFollower::LineSkipped);
    WriteToFile(path, "{\"n\":3}\n{\"n\":\n{\"n\":5}\n");
    follow.follower.Poll();
    QCOMPARE(skipped.count(), 1);
    QCOMPARE(skipped.front().at(0).toLongLong(), 4);
    QVERIFY(!skipped.front().at(1).toString().isEmpty());
    QCOMPARE(follow.Text(), std::string("{\"n\":1}\r\n{\"n\":2}\r\n{\"n\":3}\r\n{\"n\":5}"));
  }

  void aSingleValueGrowsIntoASequence() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.jsonl"));
    WriteToFile(path, "{\"n\":1}\n", true);
    Following follow(path);
    QVERIFY(!follow.view.Document()->IsSequence());
    WriteToFile(path, "{\"n\":2}\n");
    follow.follower.Poll();
    QVERIFY(follow.view.Document()->IsSequence());
    QCOMPARE(follow.TopRows(), 2);
  }

  void theLineCountGoesOnWithTheNewItems() {
    // Items of one to several lines, more than a count keeps marks for.
    std::string first_text;
    for (int i = 0; i < 100; ++i) first_text += i % 3 == 0 ? "{\"a\":[1,2]}\n" : "7\n";
    std::string more_text;
    for (int i = 0; i < 70; ++i) more_text += i % 4 == 0 ? "[{},{\"b\":1}]\n" : "\"s\"\n";
    const auto first = ujson::TJSONDocument::Parse(first_text);
    const auto grown = first->Extended(more_text);
    vantory::IndentedLineIndex index;
    QVERIFY(index.Lines(&first->Root()) > 100);
    index.Grow(&first->Root(), &grown->Root());
    vantory::IndentedLineIndex fresh;
    QCOMPARE(index.Lines(&grown->Root()), fresh.Lines(&grown->Root()));
    for (const int32_t member : {0, 31, 32, 99, 100, 128, 150, 169, 170}) {
      QCOMPARE(index.LinesBefore(&grown->Root(), member),
               fresh.LinesBefore(&grown->Root(), member));
    }
  }

  void theListTakesInTheNewRows() {
    const std::shared_ptr<const ujson::TJSONDocument> first = ujson::TJSONDocument::Parse("1\n2\n");
    const std::shared_ptr<const ujson::TJSONDocument> grown = first->Extended("3\n4\n");
    const vantory::ParsedDocument first_shown(first);
    const vantory::ParsedDocument grown_shown(grown);
    vantory::ValueListModel list;
    list.SetContainer(&first_shown, first_shown.Root());
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    list.GrowTo(&grown_shown, grown_shown.Root());
    QCOMPARE(list.rowCount(), 4);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.front().at(1).toInt(), 2);
    QCOMPARE(inserted.front().at(2).toInt(), 3);
    QCOMPARE(reset.count(), 0);
  }
};

VANTORY_TEST_MAIN(FileFollowerTest)
#include "file_follower_test.moc"
