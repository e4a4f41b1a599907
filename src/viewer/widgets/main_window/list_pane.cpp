// The middle pane: the key/value list, or the table of an array of records.
#include "main_window/list_pane.h"

#include <ujson/json_array.h>

#include <QAction>
#include <QSettings>

#include "app/error_guard.h"
#include "table/record_columns.h"
#include "table/record_table_view.h"
#include "view/document_view.h"
#include "views/lazy_tree_view.h"

namespace vantory {
namespace {

const QString kTableSetting = QStringLiteral("View/Table");

}  // namespace

ListPane::ListPane(LazyTreeView& list, DocumentView& view, ClipboardWriter& clipboard,
                   QWidget* parent)
    : QStackedWidget(parent),
      list_(list),
      view_(view),
      records_(new RecordTableView(view, clipboard, this)) {
  addWidget(&list_);
  addWidget(&records_->Table());
  setCurrentWidget(&list_);

  TableAction = new QAction(QStringLiteral("&Table"), this);
  TableAction->setCheckable(true);
  TableAction->setChecked(QSettings().value(kTableSetting, false).toBool());
  connect(TableAction, &QAction::toggled, this,
          [this](bool wanted) { Guarded([&] { SetTableWanted(wanted); }); });

  CopyCsvAction = new QAction(QStringLiteral("Copy as C&SV"), this);
  connect(CopyCsvAction, &QAction::triggered, this,
          [this] { Guarded([this] { records_->CopyRows(Delimiter::kComma); }); });
  CopyTsvAction = new QAction(QStringLiteral("Copy as &TSV"), this);
  connect(CopyTsvAction, &QAction::triggered, this,
          [this] { Guarded([this] { records_->CopyRows(Delimiter::kTab); }); });
  CopyCsvAction->setEnabled(false);
  CopyTsvAction->setEnabled(false);
}

void ListPane::ShowValue(const ujson::TZAbstractObject* value) { Present(value, nullptr); }

void ListPane::ShowNode() {
  if (view_.Indexed()) {
    ShowIndexedNode();
  } else {
    ShowValue(view_.NodeValue());
  }
}

void ListPane::ShowIndexedNode() {
  const ShownDocument& document = *view_.Shown();
  const ValueHandle node = view_.NodeHandle();
  const bool array = !node.IsAbsent() && document.Kind(node) == ujson::ValueKind::kArray;
  if (!TableAction->isChecked() || !array) {
    Present(nullptr, nullptr);
    return;
  }
  const std::optional<std::size_t> spanned = document.SpannedBytes(node);
  if (!spanned || *spanned > kTableCopyBytes) {
    Present(nullptr, nullptr);
    emit Note(QStringLiteral("The array is too large to show as a table."));
    return;
  }
  ValueHolder copy = document.ReadValue(node);
  std::shared_ptr<const ujson::TJSONDocument> owner = std::move(copy.owned);
  Present(copy.value, std::move(owner));
}

void ListPane::Present(const ujson::TZAbstractObject* value, std::shared_ptr<const void> owner) {
  value_ = value;
  const bool table = TableAction->isChecked() && IsRecordArray(value);
  records_->Show(table ? value->AsArray() : nullptr, table ? std::move(owner) : nullptr);
  QWidget* shown = table ? static_cast<QWidget*>(&records_->Table()) : &list_;
  if (currentWidget() != shown) {
    // The focus stays in the middle pane when it changes face.
    const bool focused = currentWidget() != nullptr && currentWidget()->hasFocus();
    setCurrentWidget(shown);
    if (focused) shown->setFocus();
  }
  CopyCsvAction->setEnabled(table);
  CopyTsvAction->setEnabled(table);
}

bool ListPane::ShowsTable() const { return currentWidget() == &records_->Table(); }

void ListPane::SetTableWanted(bool wanted) {
  QSettings().setValue(kTableSetting, wanted);
  // An indexed node's copy is made only when a table is wanted.
  if (view_.Indexed()) {
    ShowNode();
  } else {
    ShowValue(value_);
  }
}

}  // namespace vantory
