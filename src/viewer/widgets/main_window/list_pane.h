// The middle pane: the key/value list, or, with View > Table on, the table of
// an array whose items are mostly objects.
#pragma once

#include <ujson/values.h>

#include <QPointer>
#include <QStackedWidget>
#include <cstddef>
#include <memory>

#include "table/delimited_text.h"

class QAction;

namespace vantory {

class ClipboardWriter;
class DocumentView;
class LazyTreeView;
class RecordTableView;

class ListPane final : public QStackedWidget {
  Q_OBJECT

 public:
  // list is the key/value list, which this pane takes as its child.
  ListPane(LazyTreeView& list, DocumentView& view, ClipboardWriter& clipboard,
           QWidget* parent = nullptr);

  // View > Table, checkable and remembered.
  QPointer<QAction> TableAction;
  // Edit > Copy as CSV and Copy as TSV: the table, or its selected rows.
  QPointer<QAction> CopyCsvAction;
  QPointer<QAction> CopyTsvAction;

  // Shows value as a table when it suits and the user wants one, else in the list.
  void ShowValue(const ujson::TZAbstractObject* value);
  // The same for the view's selected node. An indexed node is read into a copy
  // for the table, up to kTableCopyBytes of text; a larger one stays a list.
  void ShowNode();
  static constexpr std::size_t kTableCopyBytes = std::size_t{16} << 20;
  bool ShowsTable() const;
  RecordTableView& Records() const noexcept { return *records_; }

 signals:
  // A word for the status bar: why the table is not shown.
  void Note(const QString& text);

 private:
  void SetTableWanted(bool wanted);
  void ShowIndexedNode();
  void Present(const ujson::TZAbstractObject* value, std::shared_ptr<const void> owner);

  LazyTreeView& list_;
  DocumentView& view_;
  RecordTableView* records_;
  const ujson::TZAbstractObject* value_ = nullptr;
};

}  // namespace vantory
