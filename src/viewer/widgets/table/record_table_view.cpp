// The table of an array of records in the list pane.
#include "table/record_table_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <set>

#include "app/clipboard_writer.h"
#include "app/error_guard.h"
#include "model/tree_navigation.h"
#include "table/record_table_model.h"
#include "table/record_text.h"
#include "view/document_view.h"
#include "views/elided_tip_delegate.h"
#include "views/lazy_tree_view.h"

namespace vantory {
namespace {

// A copy of more rows than this goes on in the background.
constexpr std::size_t kRowsCopiedAtOnce = 20000;

// Rows and cells as the list shows them; headers that sort; several rows may
// be selected for a copy.
void Configure(LazyTreeView& table, RecordTableModel& model) {
  table.setModel(&model);
  table.setRootIsDecorated(false);
  table.setIconSize(QSize(20, 20));
  table.setSelectionMode(QAbstractItemView::ExtendedSelection);
  table.setSelectionBehavior(QAbstractItemView::SelectRows);
  table.setAllColumnsShowFocus(true);
  table.setEditTriggers(QAbstractItemView::NoEditTriggers);
  table.setItemDelegate(new ElidedTipDelegate(&table));
  table.setContextMenuPolicy(Qt::CustomContextMenu);
  QHeaderView* header = table.header();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setStretchLastSection(true);
  header->setDefaultSectionSize(100);
}

}  // namespace

RecordTableView::RecordTableView(DocumentView& view, ClipboardWriter& clipboard, QWidget* parent)
    : QObject(parent),
      view_(view),
      clipboard_(clipboard),
      model_(new RecordTableModel(this)),
      table_(new LazyTreeView(parent)) {
  Configure(*table_, *model_);
  connect(
      table_->header(), &QHeaderView::sortIndicatorChanged, this,
      [this](int column, Qt::SortOrder order) { Guarded([&] { model_->sort(column, order); }); });
  connect(model_, &RecordTableModel::SortStarted, table_,
          [table = table_] { table->viewport()->setCursor(Qt::BusyCursor); });
  connect(model_, &RecordTableModel::SortEnded, table_,
          [table = table_] { table->viewport()->unsetCursor(); });
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& row) {
            Guarded([&] { view_.SelectRow(row.isValid() ? model_->ItemOfRow(row.row()) : -1); });
          });
  connect(&view_, &DocumentView::RowChanged, this, GuardedSlot(this, &RecordTableView::FollowRow));
  connect(table_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& row) { Guarded([&] { OpenRow(row.row()); }); });
  connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu;
    AddCopyActions(menu);
    menu.exec(table_->viewport()->mapToGlobal(at));
  });
  // Keys first seen in rows beyond the first ones come as those rows come into sight.
  growth_.setSingleShot(true);
  growth_.setInterval(0);
  connect(&growth_, &QTimer::timeout, this, [this] { Guarded([this] { GrowColumns(); }); });
  connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &RecordTableView::ScheduleGrowth);
  connect(model_, &QAbstractItemModel::layoutChanged, this, &RecordTableView::ScheduleGrowth);
  table_->installEventFilter(this);
  table_->viewport()->installEventFilter(this);
}

// The model goes first: a sort still running on its worker reads the array
// that owner_ may keep.
RecordTableView::~RecordTableView() { delete model_; }

void RecordTableView::Show(const ujson::TJSONArray* array, std::shared_ptr<const void> owner) {
  model_->SetArray(array);
  owner_ = std::move(owner);
  // A new table starts in its items' order.
  const QSignalBlocker quiet(table_->header());
  table_->header()->setSortIndicator(-1, Qt::AscendingOrder);
  ScheduleGrowth();
}

void RecordTableView::ScheduleGrowth() { growth_.start(); }

void RecordTableView::GrowColumns() {
  if (model_->rowCount() == 0) return;
  const QModelIndex top = table_->indexAt(QPoint(1, 1));
  const QModelIndex bottom = table_->indexAt(QPoint(1, table_->viewport()->height() - 1));
  const int first = top.isValid() ? top.row() : 0;
  const int last = bottom.isValid() ? bottom.row() : model_->rowCount() - 1;
  model_->GrowColumns(first, std::min(last, first + 500));
}

void RecordTableView::FollowRow(int32_t item) {
  if (item < 0 || model_->Array() == nullptr) return;
  const QModelIndex current = table_->currentIndex();
  if (current.isValid() && model_->ItemOfRow(current.row()) == item) return;
  const int row = model_->RowOfItem(item);
  if (row < 0) return;
  const QModelIndex index = model_->index(row, 0);
  table_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table_->scrollTo(index);
}

void RecordTableView::OpenRow(int row) {
  const int32_t item = model_->ItemOfRow(row);
  if (view_.Node() < 0 || item < 0) return;
  const int32_t child = NodeForRow(view_.Tree().Tree(), view_.Node(), item);
  if (child >= 0) view_.SelectNode(child);
}

bool RecordTableView::CopyRows(Delimiter delimiter) {
  const ujson::TJSONArray* array = model_->Array();
  if (array == nullptr) return false;
  std::vector<int> rows;
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  if (selected.size() > 1) {
    std::set<int> ordered;
    for (const QModelIndex& index : selected) ordered.insert(index.row());
    rows.assign(ordered.begin(), ordered.end());
  }
  std::vector<int32_t> items = model_->ItemsOfRows(rows);
  const bool may_take_long = items.size() > kRowsCopiedAtOnce;
  // The worker keeps the document alive while it writes.
  return clipboard_.Copy(
      [document = view_.Document(), owner = owner_, array, columns = model_->Columns(),
       items = std::move(items), delimiter,
       format = DisplayFormat::FromUserLocale()]() -> std::optional<QByteArray> {
        return RecordText(*array, columns, items, delimiter, format);
      },
      may_take_long);
}

void RecordTableView::AddCopyActions(QMenu& menu) {
  const bool shown = model_->Array() != nullptr;
  menu.addAction(QStringLiteral("Copy as CSV"), this,
                 [this] { Guarded([this] { CopyRows(Delimiter::kComma); }); })
      ->setEnabled(shown);
  menu.addAction(QStringLiteral("Copy as TSV"), this,
                 [this] { Guarded([this] { CopyRows(Delimiter::kTab); }); })
      ->setEnabled(shown);
}

bool RecordTableView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == table_->viewport()) ScheduleGrowth();
  if (watched != table_ || event->type() != QEvent::KeyPress) {
    return QObject::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (enter && key->modifiers() == Qt::NoModifier) {
    Guarded([this] { OpenRow(table_->currentIndex().row()); });
    return true;
  }
  const bool to_parent = (key->key() == Qt::Key_Up && key->modifiers() == Qt::AltModifier) ||
                         (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier);
  if (to_parent) {
    Guarded([this] {
      const int32_t parent = ParentNode(view_.Tree().Tree(), view_.Node());
      if (parent >= 0) view_.SelectNode(parent);
    });
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vantory
