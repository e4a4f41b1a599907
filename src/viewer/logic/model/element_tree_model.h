// The tree pane's model: the document's objects and arrays as captioned nodes.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <memory>
#include <unordered_map>

#include "document/shown_document.h"
#include "document/value_handle.h"
#include "model/count_role.h"
#include "model/element_tree.h"
#include "model/image_index.h"
#include "query/result_marks.h"

namespace vantory {

class ElementTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit ElementTreeModel(QObject* parent = nullptr);

  // "[100]" or "{12}": drawn muted after a node's caption, never part of it.
  static constexpr int kCountRole = vantory::kCountRole;

  // Replaces all nodes by the tree of root in document under a top-level node
  // with this caption. The document must outlive the nodes (until the next
  // Clear or SetDocument).
  QModelIndex SetDocument(const QString& caption, const ShownDocument& document, ValueHandle root);
  // The same with a tree built beforehand (off the user-interface thread, say).
  QModelIndex SetTree(const QString& caption, ElementTree tree);
  void Clear();
  // The top value grew at its end (items appended to a followed sequence):
  // grown's top takes its place, and its new children come in as rows after
  // the others. grown holds the values shown so far and is walked from then on.
  void GrowTop(const ShownDocument& grown);

  // The object or array a node stands for; absent for an invalid index.
  ValueHandle NodeHandle(const QModelIndex& index) const;
  int ImageIndex(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Nodes that are results of this query show marked (bold, on a highlight);
  // nullptr for none. Views repaint to show the change.
  void SetMarks(std::shared_ptr<const QueryResults> marks) { marks_.Set(std::move(marks)); }

  const ElementTree& Tree() const noexcept { return tree_; }
  // The node an index stands for (-1 for none), and back.
  int32_t NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOfNode(int32_t node) const;

 private:
  QString Caption(int32_t node) const;
  QString CountDecoration(int32_t node) const;
  QString CountText(int32_t node) const;
  QVariant MarkData(int32_t node, int role) const;

  ElementTree tree_;
  QString top_caption_;
  // Captions edited in place; they change only what is shown.
  std::unordered_map<int32_t, QString> edited_captions_;
  Pix pix_;
  ResultMarks marks_;
};

}  // namespace vantory
