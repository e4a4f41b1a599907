// A tree view that lays out only the rows in sight.
//
// QTreeView keeps an item per shown row and lays out every child of a node it
// expands, so expanding an array of millions (or showing a node below one)
// holds the window for seconds. This view numbers its rows through
// VisibleRows instead: expanding, scrolling and showing any node cost about
// the same whatever the tree's size, and Expand All runs in slices between
// events. Rows have one height. With its header hidden the view shows the
// first column, as wide as the rows seen so far; with the header shown, the
// header's sections (the list pane's keys and values).
#pragma once

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimer>
#include <vector>

#include "model/visible_rows.h"

namespace vantory {

class LazyTreeView final : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit LazyTreeView(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  void setIndentation(int indentation);
  int indentation() const noexcept { return indentation_; }
  void setRootIsDecorated(bool decorated);
  QHeaderView* header() const noexcept { return header_; }
  void setHeaderHidden(bool hidden);
  // The current row gets one focus frame across its cells.
  void setAllColumnsShowFocus(bool all_columns);

  bool isExpanded(const QModelIndex& index) const;
  void expand(const QModelIndex& index);
  void collapse(const QModelIndex& index);
  void setExpanded(const QModelIndex& index, bool expanded);
  // Expands index and every node below it; a large tree finishes between
  // events (ExpandingAll tells), a small one before this returns.
  void expandRecursively(const QModelIndex& index);
  void expandAll();
  void collapseAll();
  // Collapses index and every node below it.
  void collapseRecursively(const QModelIndex& index);
  bool ExpandingAll() const noexcept { return rows_.ExpandingAll(); }

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void reset() override;
  // Typing goes to the next row in sight whose caption starts with what was typed.
  void keyboardSearch(const QString& search) override;

 signals:
  void expanded(const QModelIndex& index);
  void collapsed(const QModelIndex& index);

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int RowHeight() const;
  int Depth(const QModelIndex& index) const;
  bool UsesColumns() const;
  // Where column 0 starts in the viewport.
  int FirstColumnLeft() const;
  // The cell of index in a row at top.
  QRect CellRect(const QModelIndex& index, int depth, int top) const;
  // Where an item's caption starts, before horizontal scrolling.
  int ItemLeft(int depth) const;
  int64_t FirstShownRow() const;
  int RowsInSight() const;
  // Whether point lies on the expand box column of its row's item.
  bool OnBranch(const QPoint& point, const QModelIndex& index) const;
  bool HasChildren(const QModelIndex& index) const;
  bool HasMoreSiblings(const QModelIndex& index) const;
  // The caption's width as the delegate asks for it.
  int ItemWidth(const QModelIndex& index) const;
  void Toggle(const QModelIndex& index);
  // A left click on an expand box toggles it; returns whether it did.
  bool ToggledOnBranch(const QMouseEvent& event);
  void RowsChanged();
  void ContinueExpandAll();
  void DrawRow(QPainter& painter, const QModelIndex& index, int top,
               const QStyleOptionViewItem& base) const;
  void DrawBranches(QPainter& painter, const QModelIndex& index, int depth, int top,
                    const QStyleOptionViewItem& option) const;
  // Widens the content to the rows in sight; it never narrows until the rows change.
  void MeasureRowsInSight();
  void UpdateHorizontalRange();
  void ForgetRows();

  VisibleRows rows_;
  QHeaderView* header_ = nullptr;
  bool all_columns_show_focus_ = false;
  bool updating_geometries_ = false;
  QString typed_;
  QElapsedTimer typed_timer_;
  QTimer expand_all_timer_;
  int indentation_ = 20;
  bool root_is_decorated_ = true;
  mutable int row_height_ = 0;
  int content_width_ = 0;
  std::vector<QMetaObject::Connection> model_connections_;
};

}  // namespace vantory
