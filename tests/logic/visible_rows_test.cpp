// The rows a lazy tree view shows, checked against the tree laid out in full.
#include <QStandardItemModel>
#include <QTest>
#include <chrono>
#include <random>
#include <set>
#include <vector>

#include "logic_test_support.h"
#include "model/visible_rows.h"

namespace {

using vantory::VisibleRows;
using Clock = std::chrono::steady_clock;

// Every row of the model as a plain tree view lays it out, given which nodes are expanded.
class FullLayout {
 public:
  explicit FullLayout(const QAbstractItemModel& model) : model_(model) {}

  std::vector<QPersistentModelIndex> Rows() const {
    std::vector<QPersistentModelIndex> rows;
    Add(QModelIndex(), rows);
    return rows;
  }
  bool IsExpanded(const QModelIndex& index) const { return expanded_.count(index) != 0; }
  void Expand(const QModelIndex& index) {
    if (model_.hasChildren(index)) expanded_.insert(index);
  }
  void Collapse(const QModelIndex& index) { expanded_.erase(index); }
  void CollapseAll(const QModelIndex& index) {
    for (const QModelIndex& node : Subtree(index)) expanded_.erase(node);
  }
  void ExpandAll(const QModelIndex& index) {
    for (const QModelIndex& node : Subtree(index)) Expand(node);
  }
  // Every node of the model below index, index included.
  std::vector<QModelIndex> Subtree(const QModelIndex& index) const {
    std::vector<QModelIndex> nodes;
    std::vector<QModelIndex> pending{index};
    while (!pending.empty()) {
      const QModelIndex node = pending.back();
      pending.pop_back();
      if (node.isValid()) nodes.push_back(node);
      for (int row = 0; row < model_.rowCount(node); ++row) {
        pending.push_back(model_.index(row, 0, node));
      }
    }
    return nodes;
  }

 private:
  void Add(const QModelIndex& parent, std::vector<QPersistentModelIndex>& rows) const {
    for (int row = 0; row < model_.rowCount(parent); ++row) {
      const QModelIndex child = model_.index(row, 0, parent);
      rows.emplace_back(child);
      if (IsExpanded(child)) Add(child, rows);
    }
  }

  const QAbstractItemModel& model_;
  std::set<QPersistentModelIndex> expanded_;
};

// A tree of varied shape: wide and narrow nodes, leaves among them.
void Grow(QStandardItem& parent, std::mt19937& random, int depth) {
  const int children = depth == 0 ? 0 : static_cast<int>(random() % 6);
  for (int i = 0; i < children; ++i) {
    auto* child = new QStandardItem(QString::number(i));
    parent.appendRow(child);
    Grow(*child, random, depth - 1);
  }
}

void CompareWithFullLayout(const VisibleRows& rows, const FullLayout& full,
                           const std::vector<QModelIndex>& nodes) {
  const std::vector<QPersistentModelIndex> expected = full.Rows();
  QCOMPARE(rows.Count(), static_cast<int64_t>(expected.size()));
  for (std::size_t row = 0; row < expected.size(); ++row) {
    QCOMPARE(rows.IndexAt(static_cast<int64_t>(row)), QModelIndex(expected[row]));
  }
  QVERIFY(!rows.IndexAt(static_cast<int64_t>(expected.size())).isValid());
  for (const QModelIndex& node : nodes) {
    const auto shown = std::find(expected.begin(), expected.end(), node);
    const int64_t row = shown == expected.end() ? -1 : shown - expected.begin();
    QCOMPARE(rows.RowOf(node), row);
    QCOMPARE(rows.IsExpanded(node), full.IsExpanded(node));
  }
}

void ExpandAllInSlices(VisibleRows& rows, const QModelIndex& index) {
  rows.BeginExpandAll(index);
  // A deadline already past still makes progress, a few hundred nodes a call.
  while (!rows.ContinueExpandAll(Clock::now())) {
  }
}

}  // namespace

class VisibleRowsTest : public QObject {
  Q_OBJECT

 private slots:
  void anyMixOfExpandingAndCollapsingShowsTheFullLayout() {
    std::mt19937 random(7);
    QStandardItemModel model;
    for (int top = 0; top < 4; ++top) {
      auto* item = new QStandardItem(QString::number(top));
      model.appendRow(item);
      Grow(*item, random, 5);
    }
    VisibleRows rows;
    rows.SetModel(&model);
    FullLayout full(model);
    const std::vector<QModelIndex> nodes = full.Subtree(QModelIndex());
    QVERIFY(nodes.size() > 200);
    for (int step = 0; step < 400; ++step) {
      const QModelIndex node = nodes[random() % nodes.size()];
      switch (random() % 8) {
        case 0:
          rows.CollapseAll(node);
          full.CollapseAll(node);
          break;
        case 1:
          ExpandAllInSlices(rows, node);
          full.ExpandAll(node);
          break;
        case 2:
        case 3:
          rows.Collapse(node);
          full.Collapse(node);
          break;
        default:
          rows.Expand(node);
          full.Expand(node);
          break;
      }
      CompareWithFullLayout(rows, full, nodes);
      if (QTest::currentTestFailed()) {
        qWarning("after step %d", step);
        return;
      }
    }
    ExpandAllInSlices(rows, QModelIndex());
    full.ExpandAll(QModelIndex());
    CompareWithFullLayout(rows, full, nodes);
    rows.CollapseAll();
    full.CollapseAll(QModelIndex());
    CompareWithFullLayout(rows, full, nodes);
  }

  void rowsAppendedAtTheEndKeepWhatIsExpanded() {
    std::mt19937 random(11);
    QStandardItemModel model;
    for (int top = 0; top < 3; ++top) {
      auto* item = new QStandardItem(QString::number(top));
      model.appendRow(item);
      Grow(*item, random, 3);
    }
    VisibleRows rows;
    rows.SetModel(&model);
    FullLayout full(model);
    // Expanded and collapsed nodes at several depths, some collapsed above expanded ones.
    for (const QModelIndex& node : full.Subtree(QModelIndex())) {
      if (random() % 3 == 0) continue;
      rows.Expand(node);
      full.Expand(node);
    }
    const QModelIndex collapsed = model.index(1, 0);
    rows.Collapse(collapsed);
    full.Collapse(collapsed);
    for (const QModelIndex& parent :
         {model.index(0, 0), collapsed, model.index(0, 0, collapsed), QModelIndex()}) {
      QStandardItem* item =
          parent.isValid() ? model.itemFromIndex(parent) : model.invisibleRootItem();
      const int first = item->rowCount();
      item->appendRow(new QStandardItem("new"));
      item->appendRow(new QStandardItem("newer"));
      QVERIFY(rows.Append(parent, first, first + 1));
      CompareWithFullLayout(rows, full, full.Subtree(QModelIndex()));
    }
    // Rows put anywhere but at the end are not appended ones.
    model.item(0)->insertRow(0, new QStandardItem("first"));
    QVERIFY(!rows.Append(model.index(0, 0), 0, 0));
  }

  void aCollapsedNodeKeepsWhatWasExpandedBelowIt() {
    QStandardItemModel model;
    auto* top = new QStandardItem("top");
    auto* middle = new QStandardItem("middle");
    middle->appendRow(new QStandardItem("leaf"));
    top->appendRow(middle);
    model.appendRow(top);
    VisibleRows rows;
    rows.SetModel(&model);
    const QModelIndex top_index = model.index(0, 0);
    const QModelIndex middle_index = model.index(0, 0, top_index);
    QVERIFY(rows.Expand(top_index));
    QVERIFY(rows.Expand(middle_index));
    QCOMPARE(rows.Count(), 3);
    QVERIFY(rows.Collapse(top_index));
    QCOMPARE(rows.Count(), 1);
    QVERIFY(rows.IsExpanded(middle_index));
    QCOMPARE(rows.RowOf(middle_index), -1);
    QVERIFY(rows.Expand(top_index));
    QCOMPARE(rows.Count(), 3);
    QVERIFY(!rows.Expand(model.index(0, 0, middle_index)));  // a leaf
  }

  void aVeryDeepTreeExpandsAndCollapsesWithoutRecursion() {
    // A chain of nodes, one below the other; a node's id is its depth.
    constexpr int kDepth = 200000;
    class Chain final : public QAbstractItemModel {
     public:
      QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        return createIndex(row, column, parent.isValid() ? parent.internalId() + 1 : 0);
      }
      QModelIndex parent(const QModelIndex& child) const override {
        return child.internalId() == 0 ? QModelIndex() : createIndex(0, 0, child.internalId() - 1);
      }
      int rowCount(const QModelIndex& parent) const override {
        return !parent.isValid() || parent.internalId() + 1 < kDepth ? 1 : 0;
      }
      int columnCount(const QModelIndex&) const override { return 1; }
      QVariant data(const QModelIndex&, int) const override { return {}; }
    } model;
    VisibleRows rows;
    rows.SetModel(&model);
    ExpandAllInSlices(rows, QModelIndex());
    QCOMPARE(rows.Count(), kDepth);
    QCOMPARE(rows.IndexAt(kDepth - 1).internalId(), quintptr(kDepth - 1));
    rows.CollapseAll();
    QCOMPARE(rows.Count(), 1);
    ExpandAllInSlices(rows, QModelIndex());
    rows.SetModel(&model);  // frees the expanded nodes
    QCOMPARE(rows.Count(), 1);
  }

  void aWideNodeCostsNoRowPerChild() {
    // Ten million children: counting, finding the last and the row of one
    // touch only the nodes on the way.
    class Wide final : public QAbstractItemModel {
     public:
      QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        return createIndex(row, column, parent.isValid() ? quintptr(1) : quintptr(0));
      }
      QModelIndex parent(const QModelIndex& child) const override {
        return child.internalId() == 1 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
      }
      int rowCount(const QModelIndex& parent) const override {
        if (!parent.isValid()) return 1;
        return parent.internalId() == 0 ? 10'000'000 : 0;
      }
      int columnCount(const QModelIndex&) const override { return 1; }
      QVariant data(const QModelIndex&, int) const override { return {}; }
    } model;
    VisibleRows rows;
    rows.SetModel(&model);
    const QModelIndex top = model.index(0, 0, QModelIndex());
    QVERIFY(rows.Expand(top));
    QCOMPARE(rows.Count(), 10'000'001);
    const QModelIndex last = rows.IndexAt(10'000'000);
    QCOMPARE(last.row(), 9'999'999);
    QCOMPARE(last.parent(), top);
    QCOMPARE(rows.RowOf(model.index(5'000'000, 0, top)), 5'000'001);
  }
};

VANTORY_TEST_MAIN(VisibleRowsTest)
#include "visible_rows_test.moc"
