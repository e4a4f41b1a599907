// The main window over an indexed file: every feature answers as it does for
// the same file parsed, or says why it does not. Two windows open one file,
// one of them with the index threshold lowered so that it indexes the file.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/generated_texts.h"
#include "main_window/copy_commands.h"
#include "main_window/files/follow_commands.h"
#include "main_window/files/save_commands.h"
#include "main_window/find/find_bar.h"
#include "main_window/find/query_results_panel.h"
#include "main_window/frm_main.h"
#include "main_window/list_pane.h"
#include "main_window/navigation/pane_links.h"
#include "main_window/navigation/path_summary.h"
#include "model/document_path.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "query/query_results_model.h"
#include "table/record_table_model.h"
#include "table/record_table_view.h"
#include "view/document_view.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::SaveFormat;
using vantory::TfrmMain;

namespace {

// Not raw strings: their escaped quotation marks would confuse moc.
constexpr char kDocument[] =
    "{\"people\":[{\"id\":2,\"name\":\"b\"},{\"id\":10,\"name\":\"a, \\\"q\\\"\"},\"odd\"],\n"
    "  \"deep\": {\"list\": [[{\"k\": \"v\"}], \"x\"], \"n\": 2.50e1, \"esc\": \"\\u00e9\\n\"},\n"
    "  \"empty\": [], \"grid\": [[1, 2], [3, 4]]}";
constexpr char kSequence[] = "{\"a\": 1}\n[1, 2.0]\n\n\"s\"\n";

QString Clipboard() { return QApplication::clipboard()->text(); }

// count records, every third with a nested object, joined by separator.
QByteArray Records(int count, const char* open, const char* separator, const char* close,
                   bool with_numbers) {
  QByteArray text = open;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += separator;
    const QByteArray number = QByteArray::number(i);
    if (with_numbers && i % 4 == 0) {
      text += number;
    } else {
      text += "{\"id\":" + number + (i % 3 == 0 ? ",\"in\":{\"n\":[1]}}" : "}");
    }
  }
  return text + close;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
}

QString ShownPath(const TfrmMain& window) { return vantory::JsonPathText(window.View().Path()); }

// The node of the top node's child at row (-1 for the top node itself).
int32_t ChildNode(const TfrmMain& window, int row) {
  const vantory::ElementTreeModel& tree = window.ElementsModel();
  const QModelIndex top = window.View().TopIndex();
  return tree.NodeOf(row < 0 ? top : tree.index(row, 0, top));
}

// The captions of the tree's rows in sight, expanded ones with their children.
QStringList VisibleCaptions(const TfrmMain& window, const QModelIndex& parent = {}) {
  QStringList captions;
  const QAbstractItemModel& model = window.ElementsModel();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    captions << index.data().toString();
    if (window.Elements->isExpanded(index)) captions << VisibleCaptions(window, index);
  }
  return captions;
}

// The bytes a save or an export wrote.
QByteArray Saved(TfrmMain& window, const QString& path, SaveFormat format, bool node) {
  QSignalSpy ended(&window.Saves(), &vantory::SaveCommands::Ended);
  const bool started =
      node ? window.Saves().ExportNode(path, format) : window.Saves().SaveDocument(path, format);
  if (!started || !ended.wait()) return QByteArrayLiteral("<not saved>");
  return ReadAll(path);
}

// What a copy put on the clipboard.
template <typename CopyCommand>
QString Copied(CopyCommand copy) {
  QApplication::clipboard()->clear();
  if (!copy()) return QStringLiteral("<not copied>");
  if (!QTest::qWaitFor([] { return !Clipboard().isEmpty(); })) return QStringLiteral("<none>");
  return Clipboard();
}

// Captions of the tree's rows in sight that are marked bold, as results are.
QStringList BoldCaptions(const TfrmMain& window, const QModelIndex& parent = {}) {
  QStringList captions;
  const QAbstractItemModel& model = window.ElementsModel();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (index.data(Qt::FontRole).value<QFont>().bold()) captions << index.data().toString();
    if (window.Elements->isExpanded(index)) captions << BoldCaptions(window, index);
  }
  return captions;
}

// What a window shows of a query's results: the find bar's count, the place
// gone to, the Query Results rows, and the marks in the tree, the list and
// the text pane.
QStringList QueryShown(const TfrmMain& window) {
  QStringList shown{window.Find->Status->text(), ShownPath(window)};
  const vantory::QueryResultsModel& results = window.QueryResults->Model();
  for (int row = 0; row < results.rowCount(); ++row)
    shown << results.index(row, 0).data().toString() + " " +
                 results.index(row, 1).data().toString();
  shown << "tree:" << BoldCaptions(window) << "list:";
  const vantory::ValueListModel& list = window.ValuesModel();
  for (int row = 0; row < list.rowCount(); ++row)
    if (list.data(list.index(row, 0), Qt::FontRole).value<QFont>().bold())
      shown << list.index(row, 0).data().toString();
  shown << "lines:";
  for (int64_t line = 0; line < window.Json->Lines().LineCount(); ++line)
    if (window.Json->LineMarked(line)) shown << QString::number(line);
  return shown;
}

}  // namespace

class IndexedWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QSettings().remove(QStringLiteral("View/Table"));
    vantory::testing::CreateWindows(parsed_);
    vantory::testing::CreateWindows(indexed_);
    indexed_->SetIndexThreshold(1);
    Open(kDocument);
  }
  void cleanup() {
    indexed_.reset();
    parsed_.reset();
  }

  void opensIndexedWithTheSameTree() {
    QVERIFY(indexed_->View().Indexed());
    QVERIFY(!parsed_->View().Indexed());
    QVERIFY(indexed_->Elements->isExpanded(indexed_->View().TopIndex()));
    QCOMPARE(VisibleCaptions(*indexed_), VisibleCaptions(*parsed_));
  }

  void savesAndExportsTheSameBytes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("node");  // the top node's child exported; -2 saves the document
    QTest::newRow("document") << QByteArray(kDocument) << -2;
    QTest::newRow("array node") << QByteArray(kDocument) << 0;
    QTest::newRow("object node") << QByteArray(kDocument) << 1;
    QTest::newRow("sequence") << QByteArray(kSequence) << -2;
    QTest::newRow("sequence top") << QByteArray(kSequence) << -1;
  }
  void savesAndExportsTheSameBytes() {
    QFETCH(QByteArray, text);
    QFETCH(int, node);
    Open(text);
    const bool export_node = node != -2;
    if (export_node) SelectBoth(node);
    for (SaveFormat format :
         {SaveFormat::kIndented, SaveFormat::kCompact, SaveFormat::kJsonLines}) {
      const QByteArray expected = Saved(*parsed_, dir_.filePath("p"), format, export_node);
      QCOMPARE(Saved(*indexed_, dir_.filePath("i"), format, export_node), expected);
    }
  }

  void copiesSummaryAndPathAgree() {
    for (int row = -1; row < indexed_->ElementsModel().rowCount(indexed_->View().TopIndex());
         ++row) {
      SelectBoth(row);
      QCOMPARE(ShownPath(*indexed_), ShownPath(*parsed_));
      QTRY_VERIFY(!parsed_->Summary->Counting());
      QCOMPARE(indexed_->Summary->text(), parsed_->Summary->text());
      const QString expected = Copied([this] { return parsed_->Copies().CopySelectedNode(); });
      QCOMPARE(Copied([this] { return indexed_->Copies().CopySelectedNode(); }), expected);
      parsed_->Values->setCurrentIndex(parsed_->Values->model()->index(0, 0));
      indexed_->Values->setCurrentIndex(indexed_->Values->model()->index(0, 0));
      const QString row_copy = Copied([this] { return parsed_->Copies().CopyCurrentRow(); });
      QCOMPARE(Copied([this] { return indexed_->Copies().CopyCurrentRow(); }), row_copy);
    }
  }

  // The caret on each line of a node's text points at the same value.
  void caretPathFollowsTheText() {
    SelectBoth(1);
    QStringList paths;
    for (int line = 0; line < 12; ++line) {
      for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
        QTest::keyClick(window->Json, line == 0 ? Qt::Key_End : Qt::Key_Down);
      }
      QCOMPARE(ShownPath(*indexed_), ShownPath(*parsed_));
      paths << ShownPath(*indexed_);
    }
    QVERIFY(paths.contains(QStringLiteral("$.deep.list[1]")));
    QVERIFY(paths.contains(QStringLiteral("$.deep.esc")));
  }

  // Find, next and previous go to the same matches, keys and values, in the
  // same order.
  void findGoesToTheSameMatches() {
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->Find->Open();
      window->Find->Edit->setText(QStringLiteral("i"));
      QTRY_VERIFY(!window->Find->Counting());
    }
    QCOMPARE(indexed_->Find->StatusText(), parsed_->Find->StatusText());
    QStringList paths;
    for (int step = 0; step < 6; ++step) {
      QCOMPARE(ShownPath(*indexed_), ShownPath(*parsed_));
      paths << ShownPath(*indexed_);
      for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
        if (step < 4) {
          window->Find->FindNext();
        } else {
          window->Find->FindPrevious();
        }
      }
    }
    QVERIFY(paths.contains(QStringLiteral("$.deep.list")));
  }

  void recordTableShowsTheArraysCopy() {
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->MiddlePane().TableAction->setChecked(true);
    }
    SelectBoth(0);
    QVERIFY(indexed_->MiddlePane().ShowsTable());
    QCOMPARE(indexed_->MiddlePane().Records().Model().columnCount(),
             parsed_->MiddlePane().Records().Model().columnCount());
    const QString csv = Copied([this] {
      return parsed_->MiddlePane().CopyCsvAction->isEnabled() &&
             parsed_->MiddlePane().Records().CopyRows(vantory::Delimiter::kComma);
    });
    QCOMPARE(Copied([this] {
               return indexed_->MiddlePane().Records().CopyRows(vantory::Delimiter::kComma);
             }),
             csv);
    // A row of the table leads to its item's node, as in the list.
    indexed_->MiddlePane().Records().OpenRow(0);
    parsed_->MiddlePane().Records().OpenRow(0);
    QCOMPARE(ShownPath(*indexed_), ShownPath(*parsed_));
  }

  // An array inside an array, opened from the list, makes its own node.
  void openingANestedArrayRowShowsAllContainers() {
    SelectBoth(3);
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->Links().OpenRow(window->Values->model()->index(1, 0));
    }
    QCOMPARE(ShownPath(*indexed_), QStringLiteral("$.grid[1]"));
    QCOMPARE(ShownPath(*parsed_), ShownPath(*indexed_));
  }

  void historyExpandAllAndReload() {
    SelectBoth(1);
    SelectBoth(2);
    QVERIFY(indexed_->View().GoBack());
    QCOMPARE(ShownPath(*indexed_), QStringLiteral("$.deep"));
    QVERIFY(indexed_->View().GoForward());
    QCOMPARE(ShownPath(*indexed_), QStringLiteral("$.empty"));

    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->View().SelectNode(-1);
      window->ExpandAllAction->trigger();
    }
    QCOMPARE(VisibleCaptions(*indexed_), VisibleCaptions(*parsed_));

    SelectBoth(1);
    indexed_->ReloadAction->trigger();
    QTRY_VERIFY(!indexed_->Loading());
    QVERIFY(indexed_->View().Indexed());
    QCOMPARE(ShownPath(*indexed_), QStringLiteral("$.deep"));
  }

  void queriesSelectAndMarkAsForTheParsedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("status");
    QTest::newRow("filter") << QByteArray(kDocument) << "$..[?@.id >= 2 || @.k]"
                            << "1 of 3";
    QTest::newRow("names with escapes")
        << QByteArray(kDocument) << "$..[?@.name == 'a, \"q\"' || @ == 'é\\n']"
        << "1 of 2";
    QTest::newRow("sequence") << QByteArray(kSequence) << "$[?@.a == 1 || @ == 's']"
                              << "1 of 2";
  }
  void queriesSelectAndMarkAsForTheParsedText() {
    QFETCH(QByteArray, text);
    QFETCH(QString, query);
    QFETCH(QString, status);
    Open(text);
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->OpenFind();
      window->Find->SetMode(vantory::FindMode::kQuery);
      window->QueryResultsAction->setChecked(true);
      window->Find->Edit->setText(query);
      QTRY_COMPARE(window->Find->Status->text(), status);
    }
    QCOMPARE(QueryShown(*indexed_), QueryShown(*parsed_));
    // The next result, and the whole text's marks from the top node.
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      QTest::keyClick(window->Find->Edit, Qt::Key_Return);
      window->View().SelectNode(ChildNode(*window, -1));
    }
    QCOMPARE(QueryShown(*indexed_), QueryShown(*parsed_));
    QVERIFY(QueryShown(*indexed_).indexOf(QStringLiteral("lines:")) + 1 <
            QueryShown(*indexed_).size());
  }

  // Large tops whose items all get a node, none do, or some do: the same
  // tree, End goes to the last item, which opens from the list and expands,
  // and history and a reload keep the place.
  void largeTopsAgree_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("numbers") << QByteArray::fromStdString(vantory::testing::NumberArray(3000));
    QTest::newRow("JSON Lines of objects") << Records(2000, "", "\n", "\n", false);
    QTest::newRow("mixed array") << Records(2000, "[", ",", "]", true);
  }
  void largeTopsAgree() {
    QFETCH(QByteArray, json);
    Open(json);
    QCOMPARE(VisibleCaptions(*indexed_), VisibleCaptions(*parsed_));
    const QAbstractItemModel* list = indexed_->Values->model();
    QCOMPARE(list->rowCount(), parsed_->Values->model()->rowCount());
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->Elements->setFocus();
      QTest::keyClick(window->Elements, Qt::Key_End);
    }
    QCOMPARE(ShownPath(*indexed_), ShownPath(*parsed_));
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->View().SelectNode(ChildNode(*window, -1));
    }
    const int row = list->rowCount() - 5;
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->Links().OpenRow(window->Values->model()->index(row, 0));
      window->Elements->expand(window->Elements->currentIndex());
    }
    QCOMPARE(ShownPath(*indexed_), ShownPath(*parsed_));
    QCOMPARE(VisibleCaptions(*indexed_), VisibleCaptions(*parsed_));
    const QString opened = ShownPath(*indexed_);
    if (opened != QStringLiteral("$")) {  // numbers open no node
      QVERIFY(indexed_->View().GoBack());
      QCOMPARE(ShownPath(*indexed_), QStringLiteral("$"));
      QVERIFY(indexed_->View().GoForward());
      QCOMPARE(ShownPath(*indexed_), opened);
    }
    indexed_->ReloadAction->trigger();
    QTRY_VERIFY(!indexed_->Loading());
    QVERIFY(indexed_->View().Indexed());
    QCOMPARE(ShownPath(*indexed_), opened);
  }

  void followAndSourceSayTheyCannot() {
    QVERIFY(!indexed_->Follows().FollowAction->isEnabled());
    QVERIFY(parsed_->Follows().FollowAction->isEnabled() ==
            parsed_->View().Document()->IsSequence());
    auto* source = indexed_->findChild<vantory::TfrmSource*>();
    QVERIFY(source != nullptr);
    vantory::testing::WhenModal(source, [source] { source->reject(); });
    indexed_->show();
    QVERIFY(QTest::qWaitForWindowActive(indexed_.get()));
    indexed_->PngSpeedButton1Click();
    QCOMPARE(indexed_->StatusBar->currentMessage(),
             QStringLiteral("The file is too large for the source window."));
  }

 private:
  // Both windows show text from the same file: one parsed, one indexed.
  void Open(const QByteArray& text) {
    const QString path = dir_.filePath(QStringLiteral("in.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
    file.close();
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      // An indexed file is read in the background: shown later.
      window->OpenFile(path);
      QTRY_VERIFY(!window->Loading() && window->View().Shown() != nullptr);
      QCOMPARE(window->CurrentFile(), path);
    }
    QVERIFY(indexed_->View().Indexed());
  }

  void SelectBoth(int row) {
    for (TfrmMain* window : {parsed_.get(), indexed_.get()}) {
      window->View().SelectNode(ChildNode(*window, row));
    }
  }

  QTemporaryDir dir_;
  std::unique_ptr<TfrmMain> parsed_;
  std::unique_ptr<TfrmMain> indexed_;
};

VANTORY_TEST_MAIN(IndexedWindowTest)
#include "indexed_window_test.moc"
