// What keeps the three panes at the view's place.
#include "main_window/navigation/pane_links.h"

#include <QItemSelectionModel>
#include <QLabel>

#include "app/error_guard.h"
#include "main_window/navigation/navigation_keys.h"
#include "model/document_path.h"
#include "model/element_tree_model.h"
#include "model/tree_navigation.h"
#include "model/value_list_model.h"
#include "text/visible_text.h"
#include "view/document_view.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"

namespace vantory {
namespace {

// The label cuts a long path in the middle and its tool tip shows it whole; only
// a path of huge keys is cut here, and the copy keeps even that one whole.
constexpr qsizetype kShownPathLength = 4096;

}  // namespace

PaneLinks::PaneLinks(DocumentView& view, LazyTreeView& elements, LazyTreeView& values,
                     TextView& json, QLabel& path_label, QObject* parent)
    : QObject(parent),
      view_(view),
      elements_(elements),
      values_(values),
      json_(json),
      path_label_(path_label) {
  connect(values_.selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& row) {
            Guarded([&] { view_.SelectRow(row.isValid() ? row.row() : -1); });
          });
  connect(&values_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& row) { Guarded([&] { OpenRow(row); }); });
  connect(&view_, &DocumentView::DocumentChanged, &path_label_, &QLabel::clear);
  connect(&view_, &DocumentView::NodeChanged, this, GuardedSlot(this, &PaneLinks::ShowNode));
  connect(&view_, &DocumentView::RowChanged, this, GuardedSlot(this, &PaneLinks::ShowRow));
  connect(&view_, &DocumentView::MatchChanged, this, GuardedSlot(this, &PaneLinks::ShowMatch));
  connect(&view_, &DocumentView::PathChanged, this, [this] { Guarded([this] { ShowPath(); }); });
  new NavigationKeys(
      elements_, values_, [this] { SelectParent(); }, [this] { OpenRow(values_.currentIndex()); });
}

PaneLinks::~PaneLinks() = default;

void PaneLinks::ShowNode(int32_t node) {
  const QModelIndex index = view_.Tree().IndexOfNode(node);
  if (!index.isValid()) return;
  const QModelIndexList selected = elements_.selectionModel()->selectedIndexes();
  if (!selected.isEmpty() && selected.front() == index) return;  // the user's own choice
  RevealNode(index);
}

void PaneLinks::RevealNode(const QModelIndex& index) {
  for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
    elements_.expand(above);
  }
  elements_.setCurrentIndex(index);
  elements_.scrollTo(index);
}

void PaneLinks::ShowRow(int32_t row) {
  if (row >= 0 && values_.currentIndex().row() != row) {
    const QModelIndex index = values_.model()->index(row, 0);
    values_.setCurrentIndex(index);
    values_.scrollTo(index);
  }
  if (row < 0 || view_.NodeIsScalar()) return;
  const LineSpan span = view_.RowLines(row);
  json_.MarkLines(span.first, span.count);
}

void PaneLinks::ShowMatch() {
  if (!view_.Match()) {
    // The match's mark gives way to the current row's.
    if (view_.Row() >= 0 && !view_.NodeIsScalar()) {
      const LineSpan span = view_.RowLines(view_.Row());
      json_.MarkLines(span.first, span.count);
    }
    return;
  }
  // A match in the node and row shown already brings them back in sight too.
  const QModelIndex node = view_.Tree().IndexOfNode(view_.Node());
  if (node.isValid()) RevealNode(node);
  if (view_.Row() >= 0) values_.scrollTo(values_.model()->index(view_.Row(), 0));
  const LineSpan span = view_.MatchLines();
  if (span.count > 0) json_.MarkLines(span.first, span.count);
}

void PaneLinks::ShowPath() {
  if (view_.Node() < 0) {
    path_label_.clear();
    return;
  }
  QString text = VisibleText(JsonPathText(view_.Path()));
  if (text.size() > kShownPathLength) text = text.left(kShownPathLength) + QChar(0x2026);
  path_label_.setText(text);
}

void PaneLinks::SelectParent() {
  const int32_t parent = ParentNode(view_.Tree().Tree(), view_.Node());
  if (parent >= 0) view_.SelectNode(parent);
}

void PaneLinks::OpenRow(const QModelIndex& row) {
  if (view_.Node() < 0 || !row.isValid()) return;
  int32_t child = NodeForRow(view_.Tree().Tree(), view_.Node(), row.row());
  if (child < 0 && !view_.AllContainers() && show_all_containers_) {
    const DocumentPath path = view_.PathOfRow(row.row());
    const ShownDocument& document = *view_.Shown();
    const ValueHandle value = ValueAtPath(document, document.Root(), path);
    if (value.IsAbsent() || document.Kind(value) != ujson::ValueKind::kArray) return;
    // The tree is made afresh; the path's keys stay in the same document.
    show_all_containers_();
    child = NodeAtPath(view_.Tree().Tree(), path);
  }
  if (child >= 0) view_.SelectNode(child);
}

void PaneLinks::ExpandAll() {
  const QModelIndex top = view_.Tree().IndexOfNode(view_.Node());
  if (top.isValid()) {
    elements_.expandRecursively(top);
  } else {
    elements_.expandAll();
  }
}

void PaneLinks::CollapseAll() {
  const QModelIndex top = view_.Tree().IndexOfNode(view_.Node());
  if (top.isValid()) {
    elements_.collapseRecursively(top);
  } else {
    elements_.collapseAll();
  }
}

}  // namespace vantory
