// The list pane's model: the members or items of the selected container.
//
// Rows are computed when the view asks for them, so a container with a million
// members costs no per-row memory here.
#pragma once

#include <QAbstractTableModel>

#include "document/shown_document.h"
#include "model/count_role.h"
#include "model/image_index.h"
#include "model/row_cursor.h"
#include "query/result_marks.h"
#include "text/display_format.h"

namespace vantory {

class ValueListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kKeyColumn = 0, kValueColumn = 1 };

  // "[3]" or "{5}" in the value column of a container's row: drawn muted beside
  // "<Array>" or "<Object>", which stay the row's value text as they are.
  static constexpr int kCountRole = vantory::kCountRole;

  explicit ValueListModel(QObject* parent = nullptr);

  // Shows the rows of container, a value of document (an object or array; a
  // scalar shows as one row with an empty key). The document must outlive the
  // rows (until the next Clear or SetContainer). The decimal separator is read
  // from the user's locale at this point.
  void SetContainer(const ShownDocument* document, ValueHandle container);
  void Clear();
  // The container shown grew at its end (the top of a followed sequence): the
  // longer one, of the grown document, takes its place, and its new rows come
  // in after the others.
  void GrowTo(const ShownDocument* document, ValueHandle container);
  // The document shown, nullptr when none, and its container shown.
  const ShownDocument* Document() const noexcept { return rows_.Document(); }
  ValueHandle Container() const noexcept { return rows_.Value(); }
  int ImageIndex(int row) const;
  // Rows whose values are results of this query show marked; nullptr for none.
  // Views repaint to show the change.
  void SetMarks(std::shared_ptr<const QueryResults> marks) { marks_.Set(std::move(marks)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const ShownRow& Row(int row) const { return rows_.Row(static_cast<std::size_t>(row)); }
  // The count role and the accessible text of a container's value cell.
  QVariant CountData(const ShownRow& row, int role) const;
  QVariant MarkData(const ShownRow& row, int role) const;

  // Reading rows moves the cursor, which views do through const data().
  mutable RowCursor rows_;
  DisplayFormat format_;
  Pix pix_;
  ResultMarks marks_;
};

}  // namespace vantory
