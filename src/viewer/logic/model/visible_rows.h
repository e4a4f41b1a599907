// Which rows of a tree model a view shows, by number, without a row per item.
//
// Only expanded nodes are recorded, each with the number of rows shown below
// it and its expanded children in order, so finding the item of row n, or the
// row of an item, walks down the tree with one binary search per level. A node
// of ten million children costs nothing until one of them is expanded.
#pragma once

#include <QAbstractItemModel>
#include <QModelIndex>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

namespace vantory {

class VisibleRows {
 public:
  VisibleRows();
  ~VisibleRows();
  VisibleRows(const VisibleRows&) = delete;
  VisibleRows& operator=(const VisibleRows&) = delete;

  // Forgets every expanded node; call after the model was reset.
  void SetModel(const QAbstractItemModel* model);
  void Reset();

  int64_t Count() const noexcept;
  // The item shown at row (column 0), or an invalid index past the end.
  QModelIndex IndexAt(int64_t row) const;
  // The row of index, or -1 while a parent of it is collapsed.
  int64_t RowOf(const QModelIndex& index) const;

  // The model added rows first .. last as parent's last children (a followed
  // file's new items): they are counted where they show, every expanded node
  // kept. False when they are not the last ones or an Expand All is under
  // way: then only Reset is right.
  bool Append(const QModelIndex& parent, int first, int last);

  bool IsExpanded(const QModelIndex& index) const;
  // Both return whether anything changed. A collapsed node keeps the expanded
  // state of the nodes below it for when it is expanded again.
  bool Expand(const QModelIndex& index);
  bool Collapse(const QModelIndex& index);
  // Collapses index and every node below it (the invisible root: all nodes).
  void CollapseAll(const QModelIndex& index = {});

  // Expands index and everything below it in steps, so that a tree of millions
  // of nodes never holds the caller for long; the result replaces the rows in
  // one go when the last step is done. An invalid index stands for the whole tree.
  void BeginExpandAll(const QModelIndex& index);
  // Works until deadline; returns true once the expanding is done (or none was begun).
  bool ContinueExpandAll(std::chrono::steady_clock::time_point deadline);
  bool ExpandingAll() const noexcept;

 private:
  struct Node;
  struct Entry;
  struct Step;
  struct Frame;

  std::vector<Step> Walk(const QModelIndex& index, bool create);
  void ApplyDelta(std::vector<Step>& path, int64_t delta);
  void FinishExpandAll();
  void CancelExpandAll();
  void Dispose(std::unique_ptr<Node> node);
  void Dispose(std::vector<std::unique_ptr<Node>> nodes);

  const QAbstractItemModel* model_ = nullptr;
  std::unique_ptr<Node> root_;
  // The nodes being expanded by BeginExpandAll, outermost first.
  std::vector<Frame> pending_;
  std::future<void> disposal_;
};

}  // namespace vantory
