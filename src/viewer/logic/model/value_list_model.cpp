// The list pane's model: the members or items of the selected container.
#include "model/value_list_model.h"

#include "model/node_summary.h"
#include "model/value_rows.h"
#include "text/visible_text.h"

namespace vantory {

ValueListModel::ValueListModel(QObject* parent)
    : QAbstractTableModel(parent), format_(DisplayFormat::FromUserLocale()) {}

void ValueListModel::SetContainer(const ujson::TZAbstractObject* container) {
  beginResetModel();
  container_ = container;
  format_ = DisplayFormat::FromUserLocale();
  endResetModel();
}

void ValueListModel::Clear() { SetContainer(nullptr); }

void ValueListModel::GrowTo(const ujson::TZAbstractObject* container) {
  const int before = rowCount();
  const int after = RowCount(container);
  if (after > before) beginInsertRows({}, before, after - 1);
  container_ = container;
  if (after > before) endInsertRows();
}

bool ValueListModel::IsScalar() const noexcept {
  return container_ != nullptr && container_->Kind() != ujson::ValueKind::kObject &&
         container_->Kind() != ujson::ValueKind::kArray;
}

const ujson::TZAbstractObject* ValueListModel::ValueOfRow(int row) const {
  return IsScalar() ? container_ : RowValue(*container_, row);
}

int ValueListModel::ImageIndex(int row) const { return RowImageIndex(ValueOfRow(row)); }

QVariant ValueListModel::CountData(int row, int role) const {
  const ujson::TZAbstractObject* value = ValueOfRow(row);
  const QString count = CountDecoration(value);
  if (count.isEmpty()) return {};
  if (role == kCountRole) return count;
  if (role == Qt::AccessibleTextRole) {
    return RowValueText(value, format_).value_or(QString()) + QStringLiteral(", ") +
           CountText(value);
  }
  return {};
}

int ValueListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return IsScalar() ? 1 : RowCount(container_);
}

int ValueListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant ValueListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int row = index.row();
  if (role == Qt::DisplayRole) {
    if (index.column() == kKeyColumn) {
      return IsScalar() ? QString() : VisibleText(RowCaption(*container_, row));
    }
    if (auto text = RowValueText(ValueOfRow(row), format_)) return VisibleText(*text);
    return {};
  }
  if (role == Qt::DecorationRole && index.column() == kKeyColumn) {
    return pix_.At(ImageIndex(row));
  }
  if (role == Qt::FontRole || role == Qt::BackgroundRole) return marks_.Data(ValueOfRow(row), role);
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
