// The tree pane's model: the document's objects and arrays as captioned nodes.
#include "model/element_tree_model.h"

#include <utility>

#include "model/value_rows.h"
#include "text/text_conversion.h"
#include "text/visible_text.h"

namespace vantory {

ElementTreeModel::ElementTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

QModelIndex ElementTreeModel::SetDocument(const QString& caption, const ShownDocument& document,
                                          ValueHandle root) {
  // Built before the reset, so a failure leaves the model as it was.
  return SetTree(caption, ElementTree(document, root));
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

void ElementTreeModel::GrowTop(const ShownDocument& grown) {
  if (tree_.Empty()) return;
  const std::vector<ElementNode> children = tree_.NewTopChildren(grown);
  const QModelIndex top_index = index(0, 0);
  const int before = tree_.ChildCount(0);
  const bool inserting = !children.empty();
  if (inserting) beginInsertRows(top_index, before, before + static_cast<int>(children.size()) - 1);
  tree_.GrowTop(grown, children);
  if (inserting) endInsertRows();
  // The top's count grew, rows or not.
  emit dataChanged(top_index, top_index);
}

ValueHandle ElementTreeModel::NodeHandle(const QModelIndex& index) const {
  const int32_t node = NodeOf(index);
  return node < 0 ? ValueHandle() : tree_.Node(node).value;
}

int ElementTreeModel::ImageIndex(const QModelIndex& index) const {
  const int32_t node = NodeOf(index);
  if (node < 0) return kObjectNodeImage;
  const ShownDocument& document = *tree_.Document();
  const ValueHandle value = tree_.Node(node).value;
  const ujson::ValueKind kind = document.Kind(value);
  if (value.IsAbsent() || kind == ujson::ValueKind::kObject) return kObjectNodeImage;
  if (kind == ujson::ValueKind::kArray) return kArrayNodeImage;
  // A scalar at the top looks like its row; reading one costs little.
  return RowImageIndex(document.ReadValue(value).value);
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
      return CountDecoration(node);
    case Qt::AccessibleTextRole:
      return Caption(node) + QStringLiteral(", ") + CountText(node);
    case Qt::FontRole:
    case Qt::BackgroundRole:
      return MarkData(node, role);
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
  const ShownDocument& document = *tree_.Document();
  const ValueHandle container = tree_.Node(element.parent).value;
  if (document.Kind(container) == ujson::ValueKind::kObject) {
    const ChildRef member = document.Child(container, static_cast<std::size_t>(element.source));
    return VisibleText(FromDocumentText(document.Key(container, member)));
  }
  // Arrays inside arrays have nodes only when every container gets one; they
  // take the list's numbering.
  if (document.Kind(element.value) == ujson::ValueKind::kArray) {
    return QStringLiteral("[%1]").arg(element.source);
  }
  return QStringLiteral("Element %1").arg(element.source + 1);
}

// "[100]" or "{12}"; empty for a scalar at the top.
QString ElementTreeModel::CountDecoration(int32_t node) const {
  const ShownDocument& document = *tree_.Document();
  const ValueHandle value = tree_.Node(node).value;
  const ujson::ValueKind kind = document.Kind(value);
  const QString count = QString::number(document.Count(value));
  if (kind == ujson::ValueKind::kObject) return u'{' + count + u'}';
  if (kind == ujson::ValueKind::kArray) return u'[' + count + u']';
  return {};
}

// "12 members", "1 item"; empty for a scalar at the top.
QString ElementTreeModel::CountText(int32_t node) const {
  const ShownDocument& document = *tree_.Document();
  const ValueHandle value = tree_.Node(node).value;
  const ujson::ValueKind kind = document.Kind(value);
  const std::size_t count = document.Count(value);
  const QString number = QString::number(count);
  if (kind == ujson::ValueKind::kObject)
    return number + (count == 1 ? QStringLiteral(" member") : QStringLiteral(" members"));
  if (kind == ujson::ValueKind::kArray)
    return number + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
  return {};
}

// Results name their nodes by handle, in either kind of document.
QVariant ElementTreeModel::MarkData(int32_t node, int role) const {
  return marks_.Data(tree_.Node(node).value, role);
}

}  // namespace vantory
