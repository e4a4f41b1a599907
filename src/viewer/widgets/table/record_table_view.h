// The table of an array of records in the list pane: sorting by a header's
// click, Enter on a row going to its item's node, and copies as CSV or TSV.
#pragma once

#include <ujson/json_array.h>

#include <QObject>
#include <QTimer>
#include <memory>

#include "table/delimited_text.h"

class QMenu;

namespace vantory {

class ClipboardWriter;
class DocumentView;
class LazyTreeView;
class RecordTableModel;

class RecordTableView final : public QObject {
  Q_OBJECT

 public:
  // The table is a child of parent.
  RecordTableView(DocumentView& view, ClipboardWriter& clipboard, QWidget* parent);
  ~RecordTableView() override;

  LazyTreeView& Table() const noexcept { return *table_; }
  RecordTableModel& Model() const noexcept { return *model_; }
  // Shows array's items in their own order; nullptr empties the table. owner,
  // when given, keeps the array alive as long as the table or a copy needs it.
  void Show(const ujson::TJSONArray* array, std::shared_ptr<const void> owner = nullptr);
  // The selected rows, or the whole table when one row at most is selected,
  // on the clipboard. False when there is nothing to copy.
  bool CopyRows(Delimiter delimiter);
  // Goes to the node of the item on row, when it has one.
  void OpenRow(int row);
  // "Copy as CSV" and "Copy as TSV".
  void AddCopyActions(QMenu& menu);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowRow(int32_t item);
  void ScheduleGrowth();
  void GrowColumns();

  DocumentView& view_;
  ClipboardWriter& clipboard_;
  RecordTableModel* model_;
  LazyTreeView* table_;
  QTimer growth_;
  std::shared_ptr<const void> owner_;
};

}  // namespace vantory
