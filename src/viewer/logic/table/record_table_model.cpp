// The list pane as a table: one row per item of an array of records.
#include "table/record_table_model.h"

#include <QMetaObject>
#include <algorithm>
#include <optional>

#include "model/value_rows.h"
#include "table/record_order.h"
#include "text/text_conversion.h"
#include "text/visible_text.h"

namespace vantory {

RecordTableModel::RecordTableModel(QObject* parent)
    : QAbstractTableModel(parent), format_(DisplayFormat::FromUserLocale()) {}

RecordTableModel::~RecordTableModel() {
  // Quietly: whoever listens may be going too.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void RecordTableModel::SetArray(const ujson::TJSONArray* array) {
  StopSort();
  beginResetModel();
  array_ = array;
  columns_.Clear();
  order_.clear();
  format_ = DisplayFormat::FromUserLocale();
  if (array_ != nullptr) columns_.Scan(*array_, 0, RecordColumns::kFirstScan);
  endResetModel();
}

int32_t RecordTableModel::ItemOfRow(int row) const {
  if (row < 0 || row >= rowCount()) return -1;
  return order_.empty() ? row : order_[static_cast<std::size_t>(row)];
}

int RecordTableModel::RowOfItem(int32_t item) const {
  if (item < 0 || item >= rowCount()) return -1;
  if (order_.empty()) return item;
  const auto found = std::find(order_.begin(), order_.end(), item);
  return found == order_.end() ? -1 : static_cast<int>(found - order_.begin());
}

const ujson::TZAbstractObject* RecordTableModel::ItemValue(int row) const {
  return array_ == nullptr ? nullptr : array_->Find(ItemOfRow(row));
}

void RecordTableModel::GrowColumns(int first, int last) {
  if (array_ == nullptr) return;
  last = std::min(last, rowCount() - 1);
  std::vector<RecordColumn> unseen;
  for (int row = std::max(first, 0); row <= last; ++row) columns_.Collect(ItemValue(row), unseen);
  if (unseen.empty()) return;
  const int count = columnCount();
  beginInsertColumns({}, count, count + static_cast<int>(unseen.size()) - 1);
  columns_.Append(std::move(unseen));
  endInsertColumns();
}

std::vector<int32_t> RecordTableModel::ItemsOfRows(const std::vector<int>& rows) const {
  std::vector<int32_t> items;
  if (rows.empty()) {
    items.resize(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
      items[static_cast<std::size_t>(row)] = ItemOfRow(row);
    return items;
  }
  items.reserve(rows.size());
  for (const int row : rows) items.push_back(ItemOfRow(row));
  return items;
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || array_ == nullptr ? 0 : array_->Count();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || array_ == nullptr ? 0 : columns_.Count() + 1;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int32_t item = ItemOfRow(index.row());
  if (index.column() == kItemColumn) {
    if (role == Qt::DisplayRole) return QStringLiteral("[%1]").arg(item);
    if (role == Qt::DecorationRole) return pix_.At(RowImageIndex(array_->Find(item)));
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  const RecordColumn& column = columns_.At(index.column() - 1);
  if (auto text = RowValueText(RecordCell(array_->Find(item), column), format_)) {
    return VisibleText(*text);
  }
  return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == kItemColumn) return QStringLiteral("Item");
  if (section < 1 || section > columns_.Count()) return {};
  const RecordColumn& column = columns_.At(section - 1);
  return column.item_value ? QStringLiteral("(value)") : VisibleText(FromDocumentText(column.key));
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void RecordTableModel::sort(int column, Qt::SortOrder order) {
  StopSort();
  if (array_ == nullptr || column < 0 || column >= columnCount()) return;
  std::optional<RecordColumn> by;
  if (column != kItemColumn) by = columns_.At(column - 1);
  const SortDirection direction =
      order == Qt::AscendingOrder ? SortDirection::kAscending : SortDirection::kDescending;
  const uint64_t generation = ++generation_;
  stop_ = false;
  emit SortStarted();
  worker_ = std::thread([this, array = array_, by = std::move(by), direction, generation] {
    std::optional<std::vector<int32_t>> result;
    try {
      result = RecordOrder(*array, by ? &*by : nullptr, direction, stop_);
    } catch (const std::bad_alloc&) {
      // Too many rows to order in memory: they keep the order they have.
    }
    if (!result) result.emplace();
    QMetaObject::invokeMethod(
        this,
        [this, generation, rows = std::move(*result)]() mutable {
          TakeOrder(generation, std::move(rows));
        },
        Qt::QueuedConnection);
  });
}

void RecordTableModel::StopSort() {
  if (!worker_.joinable()) return;
  stop_ = true;
  worker_.join();
  // The order it may have posted is for rows that are gone.
  ++generation_;
  emit SortEnded();
}

void RecordTableModel::TakeOrder(uint64_t generation, std::vector<int32_t> order) {
  if (generation != generation_) return;
  if (worker_.joinable()) worker_.join();
  if (!order.empty() && static_cast<int>(order.size()) == rowCount()) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    if (!before.isEmpty()) {
      std::vector<int32_t> row_of_item(order.size());
      for (std::size_t row = 0; row < order.size(); ++row) {
        row_of_item[static_cast<std::size_t>(order[row])] = static_cast<int32_t>(row);
      }
      for (const QModelIndex& index : before) {
        const int32_t item = ItemOfRow(index.row());
        after << this->index(row_of_item[static_cast<std::size_t>(item)], index.column());
      }
    }
    order_ = std::move(order);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
  emit SortEnded();
}

}  // namespace vantory
