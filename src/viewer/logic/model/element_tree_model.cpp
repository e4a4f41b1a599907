// The tree pane's model: the document's objects and arrays as captioned nodes.
#include "model/element_tree_model.h"

#include <utility>

#include "model/node_summary.h"
#include "model/value_rows.h"
#include "text/text_conversion.h"
#include "text/visible_text.h"

namespace vantory {

ElementTreeModel::ElementTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

QModelIndex ElementTreeModel::SetDocument(const QString& caption,
                                          const ujson::TZAbstractObject& root) {
  // Built before the reset, so a failure leaves the model as it was.
  return SetTree(caption, ElementTree(root));
}

QModelIndex ElementTreeModel::SetTree(const QString& caption, ElementTree tree) {
  beginResetModel();
  tree_ = std::move(tree);
  top_caption_ = caption;
  edited_captions_.clear();
  marks_.Set(nullptr);
  endResetModel();
  return index(0, 0);
}

void ElementTreeModel::Clear() {
  beginResetModel();
  tree_ = ElementTree();
  top_caption_.clear();
  edited_captions_.clear();
  marks_.Set(nullptr);
  endResetModel();
}

void ElementTreeModel::GrowTop(const ujson::TZAbstractObject& top) {
  if (tree_.Empty()) return;
  const std::vector<ElementNode> children = tree_.NewTopChildren(top);
  const QModelIndex top_index = index(0, 0);
  const int before = tree_.ChildCount(0);
  const bool inserting = !children.empty();
  if (inserting) beginInsertRows(top_index, before, before + static_cast<int>(children.size()) - 1);
  tree_.GrowTop(top, children);
  if (inserting) endInsertRows();
  // The top's count grew, rows or not.
  emit dataChanged(top_index, top_index);
}

const ujson::TZAbstractObject* ElementTreeModel::NodeValue(const QModelIndex& index) const {
  const int32_t node = NodeOf(index);
  return node < 0 ? nullptr : tree_.Node(node).value;
}

int ElementTreeModel::ImageIndex(const QModelIndex& index) const {
  const ujson::TZAbstractObject* value = NodeValue(index);
  if (value == nullptr || value->Kind() == ujson::ValueKind::kObject) return kObjectNodeImage;
  if (value->Kind() == ujson::ValueKind::kArray) return kArrayNodeImage;
  return RowImageIndex(value);  // a scalar at the top looks like its row
}

QModelIndex ElementTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0) return {};
  if (!parent.isValid()) {
    return row < rowCount() ? createIndex(row, 0, quintptr{0}) : QModelIndex();
  }
  const int32_t parent_node = NodeOf(parent);
  if (parent_node < 0) return {};
  if (row >= tree_.ChildCount(parent_node)) return {};
  return createIndex(row, 0, static_cast<quintptr>(tree_.Child(parent_node, row)));
}

QModelIndex ElementTreeModel::parent(const QModelIndex& child) const {
  const int32_t node = NodeOf(child);
  if (node < 0) return {};
  const int32_t parent_node = tree_.Node(node).parent;
  if (parent_node < 0) return {};
  return createIndex(tree_.Row(parent_node), 0, static_cast<quintptr>(parent_node));
}

int ElementTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return tree_.Empty() ? 0 : 1;
  if (parent.column() != 0) return 0;
  const int32_t node = NodeOf(parent);
  return node < 0 ? 0 : tree_.ChildCount(node);
}

bool ElementTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return !tree_.Empty();
  if (parent.column() != 0) return false;
  const int32_t node = NodeOf(parent);
  // Asked for every row a view lays out: answered without making the children.
  return node >= 0 && tree_.HasChildren(node);
}

int ElementTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ElementTreeModel::data(const QModelIndex& index, int role) const {
  const int32_t node = NodeOf(index);
  if (node < 0) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return Caption(node);
    case Qt::DecorationRole:
      return pix_.At(ImageIndex(index));
    case kCountRole:
      return CountDecoration(tree_.Node(node).value);
    case Qt::AccessibleTextRole:
      return Caption(node) + QStringLiteral(", ") + CountText(tree_.Node(node).value);
    case Qt::FontRole:
    case Qt::BackgroundRole:
      return marks_.Data(tree_.Node(node).value, role);
    default:
      return {};
  }
}

bool ElementTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int32_t node = NodeOf(index);
  if (node < 0 || role != Qt::EditRole) return false;
  edited_captions_[node] = value.toString();
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

Qt::ItemFlags ElementTreeModel::flags(const QModelIndex& index) const {
  const int32_t node = NodeOf(index);
  if (node < 0) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  // Views then keep no expanded state for leaves: expand all costs that much less.
  return tree_.HasChildren(node) ? flags : flags | Qt::ItemNeverHasChildren;
}

int32_t ElementTreeModel::NodeOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return -1;
  const auto node = static_cast<int32_t>(index.internalId());
  return node < tree_.Size() ? node : -1;
}

QModelIndex ElementTreeModel::IndexOfNode(int32_t node) const {
  if (node < 0 || node >= tree_.Size()) return {};
  return createIndex(tree_.Row(node), 0, static_cast<quintptr>(node));
}

QString ElementTreeModel::Caption(int32_t node) const {
  if (const auto edited = edited_captions_.find(node); edited != edited_captions_.end()) {
    return edited->second;
  }
  const ElementNode& element = tree_.Node(node);
  if (element.parent < 0) return top_caption_;
  const ujson::TZAbstractObject& container = *tree_.Node(element.parent).value;
  if (container.Kind() == ujson::ValueKind::kObject) {
    return VisibleText(FromDocumentText(container.As<ujson::TJSONObject>()->KeyAt(element.source)));
  }
  // Arrays inside arrays have nodes only when every container gets one; they
  // take the list's numbering.
  if (element.value->Kind() == ujson::ValueKind::kArray) {
    return QStringLiteral("[%1]").arg(element.source);
  }
  return QStringLiteral("Element %1").arg(element.source + 1);
}

}  // namespace vantory
