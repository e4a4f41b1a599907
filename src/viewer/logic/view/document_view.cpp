// The document the window shows and the place the user is at in it.
#include "view/document_view.h"

#include <span>
#include <utility>

#include <ujson/children.h>

#include "document/indexed_document.h"
#include "document/parsed_document.h"
#include "load/document_load.h"
#include "model/tree_navigation.h"

namespace vantory {

// The tree model gets this view as its Qt parent.
DocumentView::DocumentView(QObject* parent) : QObject(parent), tree_model_(this) {}

DocumentView::~DocumentView() {
  // The model's nodes point into the document.
  tree_model_.Clear();
}

void DocumentView::Show(std::unique_ptr<ujson::TJSONDocument> document, ElementTree tree,
                        const QString& file, bool reread) {
  // The unique document becomes shared so document_ and the ParsedDocument over it both own it.
  std::shared_ptr<const ujson::TJSONDocument> parsed(std::move(document));
  auto shown = std::make_shared<ParsedDocument>(parsed);
  Install(std::move(parsed), std::move(shown), std::move(tree), file, reread);
}

void DocumentView::ShowIndexed(std::shared_ptr<const ShownDocument> shown, ElementTree tree,
                               const QString& file, bool reread) {
  // No parsed document: Document() is nullptr for an indexed text.
  Install(nullptr, std::move(shown), std::move(tree), file, reread);
}

void DocumentView::Install(std::shared_ptr<const ujson::TJSONDocument> document,
                           std::shared_ptr<const ShownDocument> shown, ElementTree tree,
                           const QString& file, bool reread) {
  // What the panes still hold of the old document stays valid until they
  // have heard of the new one.
  const std::shared_ptr<const ujson::TJSONDocument> old_document =
      std::exchange(document_, std::move(document));
  const std::shared_ptr<const ShownDocument> old_shown = std::exchange(shown_, std::move(shown));
  // Both line indexes described the old text; they go with it and are made again when first asked
  // for.
  const std::unique_ptr<IndentedLineIndex> old_index = std::move(line_index_);
  const std::unique_ptr<IndexedLineIndex> old_indexed_lines = std::move(indexed_lines_);
  // The place is reset before the tree changes, since node ids of the old tree mean nothing in the
  // new one.
  ResetPlace();
  // The old file name is kept for the reread test below.
  const QString old_file = std::exchange(file_, file);
  // A tree made under the other choice is made again, lazily: one node. One
  // made beforehand walked another owner of the same values (a parsed
  // document's handles are its values' addresses) or this very document.
  if (tree.Empty() || tree.AllContainers() != all_containers_ ||
      tree.Node(0).value != shown_->Root()) {
    tree = ElementTree(*shown_, shown_->Root(), all_containers_);
  } else {
    // A tree built beforehand on this document is kept and bound to shown_.
    tree.Rebind(*shown_);
  }
  tree_model_.SetTree(RootCaption(*shown_), std::move(tree));
  // RetainHistory runs after SetTree because it looks the old paths up in the new tree.
  if (reread && file == old_file) {
    RetainHistory();
  } else {
    history_.Clear();
  }
  emit DocumentChanged();
  emit HistoryChanged();
}

void DocumentView::Grow(std::unique_ptr<ujson::TJSONDocument> grown) {
  // An indexed text has no document_ and does not grow; nor does a document that is not a
  // sequence.
  if (document_ == nullptr || !grown->IsSequence()) return;
  const ElementTree& tree = tree_model_.Tree();
  // Both counts come from the old tree and the old root, before the exchange below.
  const int32_t children_before = tree.ChildCount(0);
  const int32_t items_before = ujson::ChildCount(document_->Root());
  // Panes still showing the shorter document keep it until they heard of this.
  const std::shared_ptr<const ujson::TJSONDocument> old_document =
      std::exchange(document_, std::move(grown));
  const std::shared_ptr<const ShownDocument> old_shown =
      std::exchange(shown_, std::make_shared<ParsedDocument>(document_));
  // The line index learns the old and new root so it can extend its counts.
  if (line_index_ != nullptr) line_index_->Grow(&old_document->Root(), &document_->Root());
  // Only the top node's lines cover the grown root; any other node's lines stay.
  if (node_ == 0) node_lines_.reset();
  tree_model_.GrowTop(*shown_);
  // DocumentGrew goes out before the place follows the end.
  emit DocumentGrew();
  FollowEnd(children_before, items_before);
}

void DocumentView::FollowEnd(int32_t children_before, int32_t items_before) {
  const ElementTree& tree = tree_model_.Tree();
  const int32_t children = tree.ChildCount(0);
  // Follows only a top-level node that was the last child. Example: 5 children before, node at row
  // 4, now 8, so it moves to child 7.
  if (node_ > 0 && children > children_before && tree.Node(node_).parent == 0 &&
      tree.Row(node_) == children_before - 1) {
    // Following the end is one place in the history, not one per line.
    if (ChangeNode(tree.Child(0, children - 1))) {
      // MoveCurrent replaces the current place instead of adding one.
      history_.MoveCurrent(NodePath(tree, node_));
      emit HistoryChanged();
    }
    return;
  }
  const int32_t items = ujson::ChildCount(document_->Root());
  // With the top node selected, a row on the old last item moves to the new last item.
  if (node_ == 0 && items > items_before && row_ == items_before - 1) SelectRow(items - 1);
}

void DocumentView::RetainHistory() {
  const ElementTree& nodes = tree_model_.Tree();
  // Each old path is looked up in the new tree and turned back into its path there; a path with no
  // node is dropped.
  history_.Retain([&nodes](std::span<const PathStep> path) -> std::optional<DocumentPath> {
    const int32_t node = NodeAtPath(nodes, path);
    if (node < 0) return std::nullopt;
    return NodePath(nodes, node);
  });
}

void DocumentView::SetAllContainers(bool all) {
  if (all == all_containers_) return;
  all_containers_ = all;
  if (shown_ == nullptr) return;
  // Keys of the path point into the document, which stays.
  const DocumentPath place = NodePath(tree_model_.Tree(), node_);
  const bool had_node = node_ >= 0;
  ResetPlace();
  tree_model_.SetTree(RootCaption(*shown_), ElementTree(*shown_, shown_->Root(), all));
  RetainHistory();
  emit DocumentChanged();
  emit HistoryChanged();
  // With no node before, none is selected after.
  if (!had_node) return;
  // Off, a node under an array inside an array gives way to its nearest container.
  DocumentPath nearest = place;
  int32_t node = NodeAtPath(tree_model_.Tree(), nearest);
  // Steps are dropped from the end until a path has a node; if even the empty path has none,
  // SelectNode gets -1 and nothing is selected.
  while (node < 0 && !nearest.empty()) {
    nearest.pop_back();
    node = NodeAtPath(tree_model_.Tree(), nearest);
  }
  SelectNode(node);
}

void DocumentView::Release() {
  // Nothing emitted when nothing was shown.
  if (shown_ == nullptr && file_.isEmpty() && tree_model_.rowCount() == 0) return;
  // As in Install, the old document and indexes live until the signals are out.
  const std::shared_ptr<const ujson::TJSONDocument> old_document = std::move(document_);
  const std::shared_ptr<const ShownDocument> old_shown = std::move(shown_);
  const std::unique_ptr<IndentedLineIndex> old_index = std::move(line_index_);
  const std::unique_ptr<IndexedLineIndex> old_indexed_lines = std::move(indexed_lines_);
  ResetPlace();
  file_.clear();
  tree_model_.Clear();
  history_.Clear();
  emit DocumentChanged();
  emit HistoryChanged();
}

void DocumentView::ResetPlace() {
  node_ = -1;
  row_ = -1;
  path_.clear();
  match_.reset();
  node_lines_.reset();
}

IndentedLineIndex& DocumentView::LineIndex() {
  // Made on first use and kept across node changes; it goes only with the document.
  if (line_index_ == nullptr) line_index_ = std::make_unique<IndentedLineIndex>();
  return *line_index_;
}

IndexedLineIndex* DocumentView::IndexedLines() {
  // Only an IndexedDocument has an index to read lines from; a parsed document gives nullptr.
  const auto* indexed = dynamic_cast<const IndexedDocument*>(shown_.get());
  if (indexed == nullptr) return nullptr;
  if (indexed_lines_ == nullptr) {
    indexed_lines_ = std::make_unique<IndexedLineIndex>(indexed->Index());
  }
  return indexed_lines_.get();
}

bool DocumentView::IsSequenceTop(const ujson::TZAbstractObject* value) const noexcept {
  // The test is by address, against the parsed root only.
  return document_ != nullptr && document_->IsSequence() && value == &document_->Root();
}

ValueHandle DocumentView::NodeHandle() const {
  if (shown_ == nullptr || node_ < 0) return {};
  return tree_model_.Tree().Node(node_).value;
}

const ujson::TZAbstractObject* DocumentView::NodeValue() const {
  if (shown_ == nullptr || shown_->Parsed() == nullptr) return nullptr;
  // Indexed documents have no parsed values, so nullptr.
  return ParsedDocument::ValueOf(NodeHandle());
}

bool DocumentView::NodeIsScalar() const {
  const ValueHandle value = NodeHandle();
  // No node selected is not a scalar.
  if (value.IsAbsent()) return false;
  const ujson::ValueKind kind = shown_->Kind(value);
  return kind != ujson::ValueKind::kObject && kind != ujson::ValueKind::kArray;
}

DocumentPath DocumentView::PathOfRow(int32_t row) const {
  const ElementTree& tree = tree_model_.Tree();
  // Without a row, or for a scalar whose row stands for it, the node's own path.
  if (row < 0 || NodeIsScalar()) return NodePath(tree, node_);
  return RowPath(tree, node_, row);
}

void DocumentView::SelectNode(int32_t node) {
  if (ChangeNode(node)) RecordNode();
}

bool DocumentView::ChangeNode(int32_t node) {
  // With nothing shown any node becomes none.
  if (shown_ == nullptr) node = -1;
  if (node == node_) return false;
  const bool had_match = match_.has_value();
  node_ = node;
  row_ = -1;
  match_.reset();
  node_lines_.reset();
  path_ = node < 0 ? DocumentPath() : NodePath(tree_model_.Tree(), node);
  // Order: NodeChanged, then MatchChanged only when a match was dropped, then PathChanged.
  emit NodeChanged(node_);
  if (had_match) emit MatchChanged();
  emit PathChanged(path_);
  return true;
}

void DocumentView::SelectRow(int32_t row) {
  if (node_ < 0 || row == row_) return;
  const bool had_match = match_.has_value();
  row_ = row;
  match_.reset();
  emit RowChanged(row_);
  if (had_match) emit MatchChanged();
  // path_ takes the row's path as it is emitted.
  emit PathChanged(path_ = PathOfRow(row));
}

void DocumentView::GoToMatch(const SearchMatch& match) {
  const NavigationTarget target = NavigationFor(tree_model_.Tree(), match.path);
  // A match whose path has no node in the tree is ignored.
  if (shown_ == nullptr || target.node < 0) return;
  const bool node_changed = target.node != node_;
  // A new node always counts as a new row, even at the same row number.
  const bool row_changed = node_changed || target.row != row_;
  if (node_changed) node_lines_.reset();
  node_ = target.node;
  // A match without a row of its own keeps the node's current row.
  if (node_changed || target.row >= 0) row_ = target.row;
  match_ = match;
  path_ = match.path;
  if (node_changed) emit NodeChanged(node_);
  if (row_changed && row_ >= 0) emit RowChanged(row_);
  emit MatchChanged();
  emit PathChanged(path_);
  // Only a node change makes a history place; a new row or match inside the node does not.
  if (node_changed) RecordNode();
}

void DocumentView::RecordNode() {
  if (node_ < 0) return;
  history_.Visit(NodePath(tree_model_.Tree(), node_));
  emit HistoryChanged();
}

bool DocumentView::GoBack() { return GoToPlace(history_.Back()); }

bool DocumentView::GoForward() { return GoToPlace(history_.Forward()); }

bool DocumentView::GoToPlace(const std::optional<DocumentPath>& place) {
  if (!place) return false;
  // The history's current place is this node already, so selecting it adds
  // no place of its own.
  const int32_t node = NodeAtPath(tree_model_.Tree(), *place);
  if (node >= 0 && node != node_) {
    SelectNode(node);
  } else {
    // Back or Forward still moved the history, so the buttons are told even when the selection
    // stays.
    emit HistoryChanged();
  }
  return true;
}

void DocumentView::ClearMatch() {
  if (!match_) return;
  match_.reset();
  emit MatchChanged();
  // The status bar goes back from the match's own path to the place's.
  if (node_ < 0) return;
  DocumentPath place = PathOfRow(row_);
  // Nothing is emitted when the place's path is the match's already.
  if (place == path_) return;
  path_ = std::move(place);
  emit PathChanged(path_);
}

void DocumentView::PointInNode(std::span<const PathStep> inside) {
  if (node_ < 0) return;
  DocumentPath path = NodePath(tree_model_.Tree(), node_);
  // The relative steps are appended to the node's own path.
  path.insert(path.end(), inside.begin(), inside.end());
  if (path == path_) return;
  path_ = std::move(path);
  emit PathChanged(path_);
}

ShownNodeLines* DocumentView::Lines() {
  if (node_lines_ == nullptr) {
    if (shown_ == nullptr || node_ < 0) return nullptr;
    node_lines_ =
        std::make_unique<ShownNodeLines>(*shown_, NodeHandle(), &LineIndex(), IndexedLines());
  }
  return node_lines_.get();
}

LineSpan DocumentView::RowLines(int32_t row) {
  // A scalar's row has no lines of its own, nor has row -1.
  ShownNodeLines* lines = row < 0 || NodeIsScalar() ? nullptr : Lines();
  return lines == nullptr ? LineSpan{} : lines->Row(row);
}

LineSpan DocumentView::MatchLines() {
  ShownNodeLines* lines = match_ ? Lines() : nullptr;
  if (lines == nullptr) return {};
  const NavigationTarget target = NavigationFor(tree_model_.Tree(), match_->path);
  // A match under another node has no lines in this node's text.
  if (target.node != node_) return {};
  const auto inside =
      std::span<const PathStep>(match_->path).subspan(static_cast<std::size_t>(target.depth));
  return lines->PathSpan(inside);
}

}  // namespace vantory
