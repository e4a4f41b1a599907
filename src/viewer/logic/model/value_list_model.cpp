// The list pane's model: the members or items of the selected container.
#include "model/value_list_model.h"

#include <algorithm>
#include <cstdint>

#include "model/node_summary.h"
#include "model/value_rows.h"
#include "text/visible_text.h"

namespace vantory {

namespace {

// Qt counts rows in int; a longer indexed array shows its first rows.
int ShownRowCount(std::size_t count) {
  return static_cast<int>(std::min<std::size_t>(count, INT32_MAX));
}

}  // namespace

ValueListModel::ValueListModel(QObject* parent)
    : QAbstractTableModel(parent), format_(DisplayFormat::FromUserLocale()) {}

void ValueListModel::SetContainer(const ShownDocument* document, ValueHandle container) {
  beginResetModel();
  rows_.Reset(document, container);
  format_ = DisplayFormat::FromUserLocale();
  endResetModel();
}

void ValueListModel::Clear() { SetContainer(nullptr, {}); }

void ValueListModel::GrowTo(const ShownDocument* document, ValueHandle container) {
  const int before = rowCount();
  RowCursor grown;
  grown.Reset(document, container);
  const int after = ShownRowCount(grown.Count());
  if (after > before) beginInsertRows({}, before, after - 1);
  rows_ = std::move(grown);
  if (after > before) endInsertRows();
}

int ValueListModel::ImageIndex(int row) const { return RowImageIndex(Row(row)); }

QVariant ValueListModel::CountData(const ShownRow& row, int role) const {
  const QString count = CountDecoration(row.kind, row.count);
  if (count.isEmpty()) return {};
  if (role == kCountRole) return count;
  if (role == Qt::AccessibleTextRole) {
    return RowValueText(row, format_).value_or(QString()) + QStringLiteral(", ") +
           CountText(row.kind, row.count);
  }
  return {};
}

QVariant ValueListModel::MarkData(const ShownRow& row, int role) const {
  return marks_.Data(row.child.value, role);
}

int ValueListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return ShownRowCount(rows_.Count());
}

int ValueListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant ValueListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const ShownRow& row = Row(index.row());
  if (role == Qt::DisplayRole) {
    if (index.column() == kKeyColumn) {
      if (rows_.IsScalar()) return QString();
      return VisibleText(RowCaption(*rows_.Document(), rows_.Value(), row.child));
    }
    if (auto text = RowValueText(row, format_)) return VisibleText(*text);
    return {};
  }
  if (role == Qt::DecorationRole && index.column() == kKeyColumn) {
    return pix_.At(RowImageIndex(row));
  }
  if (role == Qt::FontRole || role == Qt::BackgroundRole) return MarkData(row, role);
  if (index.column() == kValueColumn) return CountData(row, role);
  return {};
}

QVariant ValueListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == kKeyColumn) return QStringLiteral("Key");
  if (section == kValueColumn) return QStringLiteral("Value");
  return {};
}

Qt::ItemFlags ValueListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace vantory
