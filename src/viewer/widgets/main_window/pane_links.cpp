// What ties the three panes together: path, matches, linked text, copy, moves.
#include "main_window/pane_links.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include "app/error_guard.h"
#include "main_window/find_bar.h"
#include "model/element_tree_model.h"
#include "model/tree_navigation.h"
#include "model/value_list_model.h"
#include "text/visible_text.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"

namespace vantory {
namespace {

// The label cuts a long path in the middle and its tool tip shows it whole; only
// a path of huge keys is cut here, and the copy keeps even that one whole.
constexpr qsizetype kShownPathLength = 4096;

bool IsScalar(const ujson::TZAbstractObject* value) {
  return value != nullptr && value->Kind() != ujson::ValueKind::kObject &&
         value->Kind() != ujson::ValueKind::kArray;
}

struct CopyCommand {
  const char* caption;
  CopyKind kind;
};
constexpr CopyCommand kCopyCommands[] = {
    {"Copy value", CopyKind::kValue},
    {"Copy key", CopyKind::kKey},
    {"Copy as indented JSON", CopyKind::kIndented},
    {"Copy path", CopyKind::kPath},
    {"Copy jq path", CopyKind::kJqPath},
};

}  // namespace

PaneLinks::PaneLinks(LazyTreeView& elements, LazyTreeView& values, TextView& json, FindBar& find,
                     QLabel& path_label, QObject* parent)
    : QObject(parent),
      elements_(elements),
      values_(values),
      json_(json),
      find_(find),
      path_label_(path_label),
      tree_model_(*static_cast<ElementTreeModel*>(elements.model())),
      list_model_(*static_cast<ValueListModel*>(values.model())),
      format_(DisplayFormat::FromUserLocale()),
      clipboard_(elements) {
  connect(values_.selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& row) { Guarded([&] { CurrentRowChanged(row); }); });
  connect(&values_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& row) { Guarded([&] { OpenRow(row); }); });
  connect(&find_, &FindBar::MatchChosen, this,
          [this](const SearchMatch& match) { Guarded([&] { GoToMatch(match); }); });
  elements_.setContextMenuPolicy(Qt::CustomContextMenu);
  values_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&elements_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Guarded([&] { ShowTreeMenu(at); }); });
  connect(&values_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Guarded([&] { ShowListMenu(at); }); });
  elements_.installEventFilter(this);
  values_.installEventFilter(this);

  QList<QAction*> text_actions;
  for (const CopyCommand& command : kCopyCommands) {
    auto* action = new QAction(QString::fromLatin1(command.caption), &json_);
    connect(action, &QAction::triggered, this,
            [this, kind = command.kind] { Guarded([&] { CopyShown(kind); }); });
    text_actions << action;
  }
  json_.SetExtraMenuActions(text_actions);
}

PaneLinks::~PaneLinks() = default;

void PaneLinks::SetDocument(std::shared_ptr<const ujson::TJSONDocument> document) {
  document_ = std::move(document);
  node_lines_.reset();
  find_.SetDocument(document_ == nullptr ? nullptr : &document_->Root());
  keep_match_path_ = false;
  ShowPath({});
  if (document == nullptr) path_label_.clear();
}

int32_t PaneLinks::SelectedNode() const {
  const QModelIndexList selected = elements_.selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : tree_model_.NodeOf(selected.front());
}

void PaneLinks::NodeChanged(IndentedLineIndex* line_index) {
  keep_match_path_ = false;
  node_lines_.reset();
  const int32_t node = SelectedNode();
  if (document_ == nullptr || node < 0) {
    shown_path_.clear();
    path_label_.clear();
    return;
  }
  const ujson::TZAbstractObject& value = *tree_model_.Tree().Node(node).value;
  const bool sequence_top = document_->IsSequence() && &value == &document_->Root();
  node_lines_ = std::make_unique<NodeLines>(value, sequence_top, line_index);
  ShowPath(NodePath(tree_model_.Tree(), node));
}

void PaneLinks::CurrentRowChanged(const QModelIndex& row) {
  keep_match_path_ = false;
  const int32_t node = SelectedNode();
  if (document_ == nullptr || node < 0) return;
  const ElementTree& tree = tree_model_.Tree();
  if (!row.isValid() || IsScalar(tree.Node(node).value)) {
    ShowPath(NodePath(tree, node));
    return;
  }
  ShowPath(RowPath(tree, node, row.row()));
  if (node_lines_ == nullptr) return;
  const LineSpan span = node_lines_->Row(row.row());
  json_.MarkLines(span.first, span.count);
}

void PaneLinks::ShowPath(DocumentPath path) {
  shown_path_ = std::move(path);
  QString text = VisibleText(JsonPathText(shown_path_));
  if (text.size() > kShownPathLength) text = text.left(kShownPathLength) + QChar(0x2026);
  path_label_.setText(text);
}

bool PaneLinks::Copy(const DocumentPath& path, CopyKind kind) {
  if (document_ == nullptr) return false;
  const bool may_take_long = MayTakeLong(*document_, path, kind);
  return clipboard_.Copy(
      [document = document_, path, kind, format = format_] {
        return PathCopyBytes(*document, path, kind, format);
      },
      may_take_long);
}

bool PaneLinks::CopyShown(CopyKind kind) { return Copy(shown_path_, kind); }

bool PaneLinks::CopySelectedNode() {
  const int32_t node = SelectedNode();
  if (document_ == nullptr || node < 0) return false;
  return Copy(NodePath(tree_model_.Tree(), node), CopyKind::kJson);
}

bool PaneLinks::CopyCurrentRow() {
  const int32_t node = SelectedNode();
  const QModelIndex row = values_.currentIndex();
  if (document_ == nullptr || node < 0 || !row.isValid()) return false;
  const ElementTree& tree = tree_model_.Tree();
  if (IsScalar(tree.Node(node).value)) return Copy(NodePath(tree, node), CopyKind::kValue);
  return Copy(RowPath(tree, node, row.row()), CopyKind::kValue);
}

void PaneLinks::SelectNode(int32_t node) {
  const QModelIndex index = tree_model_.IndexOfNode(node);
  if (!index.isValid()) return;
  for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
    elements_.expand(above);
  }
  elements_.setCurrentIndex(index);
  elements_.scrollTo(index);
}

void PaneLinks::GoToMatch(const SearchMatch& match) {
  const NavigationTarget target = NavigationFor(tree_model_.Tree(), match.path);
  if (target.node < 0) return;
  SelectNode(target.node);
  if (target.row >= 0) {
    const QModelIndex row = list_model_.index(target.row, 0);
    values_.setCurrentIndex(row);
    values_.scrollTo(row);
  }
  if (node_lines_ != nullptr) {
    const auto inside =
        std::span<const PathStep>(match.path).subspan(static_cast<std::size_t>(target.depth));
    const LineSpan span = node_lines_->PathSpan(inside);
    if (span.count > 0) json_.MarkLines(span.first, span.count);
  }
  ShowPath(match.path);
  keep_match_path_ = true;
}

void PaneLinks::SelectParent() {
  const int32_t parent = ParentNode(tree_model_.Tree(), SelectedNode());
  if (parent >= 0) SelectNode(parent);
}

void PaneLinks::OpenRow(const QModelIndex& row) {
  const int32_t node = SelectedNode();
  if (node < 0 || !row.isValid()) return;
  const int32_t child = NodeForRow(tree_model_.Tree(), node, row.row());
  if (child >= 0) SelectNode(child);
}

void PaneLinks::ExpandAll() {
  const QModelIndex top = tree_model_.IndexOfNode(SelectedNode());
  if (top.isValid()) {
    elements_.expandRecursively(top);
  } else {
    elements_.expandAll();
  }
}

void PaneLinks::CollapseAll() {
  const QModelIndex top = tree_model_.IndexOfNode(SelectedNode());
  if (top.isValid()) {
    elements_.collapseRecursively(top);
  } else {
    elements_.collapseAll();
  }
}

void PaneLinks::AddCopyActions(QMenu& menu, const DocumentPath& path) {
  for (const CopyCommand& command : kCopyCommands) {
    QAction* action =
        menu.addAction(QString::fromLatin1(command.caption), &menu,
                       [this, path, kind = command.kind] { Guarded([&] { Copy(path, kind); }); });
    if (command.kind == CopyKind::kKey) action->setEnabled(!path.empty() && path.back().member);
    if (command.kind == CopyKind::kPath) {
      action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    }
  }
}

void PaneLinks::ShowTreeMenu(const QPoint& at) {
  const int32_t node = tree_model_.NodeOf(elements_.indexAt(at));
  QMenu menu;
  if (node >= 0 && document_ != nullptr) {
    AddCopyActions(menu, NodePath(tree_model_.Tree(), node));
    menu.addSeparator();
  }
  menu.addAction(QStringLiteral("Expand all"), &menu, [this] { Guarded([this] { ExpandAll(); }); });
  menu.addAction(QStringLiteral("Collapse all"), &menu,
                 [this] { Guarded([this] { CollapseAll(); }); });
  menu.exec(elements_.viewport()->mapToGlobal(at));
}

void PaneLinks::ShowListMenu(const QPoint& at) {
  const QModelIndex row = values_.indexAt(at);
  const int32_t node = SelectedNode();
  if (!row.isValid() || node < 0 || document_ == nullptr) return;
  const ElementTree& tree = tree_model_.Tree();
  QMenu menu;
  AddCopyActions(menu, IsScalar(tree.Node(node).value) ? NodePath(tree, node)
                                                       : RowPath(tree, node, row.row()));
  menu.exec(values_.viewport()->mapToGlobal(at));
}

bool PaneLinks::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool to_parent = (key->key() == Qt::Key_Up && key->modifiers() == Qt::AltModifier) ||
                         (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier);
  if (to_parent) {
    Guarded([this] { SelectParent(); });
    return true;
  }
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (watched == &values_ && enter && key->modifiers() == Qt::NoModifier) {
    Guarded([this] { OpenRow(values_.currentIndex()); });
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vantory
