// The path follows the caret in the text pane.
#include "main_window/navigation/caret_path_link.h"

#include "app/error_guard.h"
#include "text_pane/caret_path.h"
#include "view/document_view.h"
#include "views/text_view.h"

namespace vantory {

CaretPathLink::CaretPathLink(DocumentView& view, TextView& json, QObject* parent)
    : QObject(parent), view_(view), json_(json) {
  connect(&json_, &TextView::CursorMoved, this, GuardedSlot(this, &CaretPathLink::FollowCaret));
  // The copy belongs to the document it was read from.
  connect(&view_, &DocumentView::DocumentChanged, this, [this] {
    copied_document_ = nullptr;
    copy_ = {};
    copy_lines_.reset();
  });
}

void CaretPathLink::FollowCaret() {
  if (view_.Indexed()) {
    const ujson::TZAbstractObject* copy = IndexedNodeCopy();
    if (copy == nullptr) return;
    view_.PointInNode(CaretPath(*copy, *copy_lines_, json_.CursorPosition(), 2));
    return;
  }
  const ujson::TZAbstractObject* value = view_.NodeValue();
  if (value == nullptr) return;
  // The pane shows the node's own text, counted through the view's line index.
  view_.PointInNode(
      CaretPath(*value, view_.LineIndex(), json_.CursorPosition(), 2, view_.IsSequenceTop(value)));
}

const ujson::TZAbstractObject* CaretPathLink::IndexedNodeCopy() {
  const ShownDocument* document = view_.Shown();
  const ValueHandle node = view_.NodeHandle();
  if (document != copied_document_ || !(node == copied_node_)) {
    copied_document_ = document;
    copied_node_ = node;
    copy_ = {};
    copy_lines_.reset();
    // A sequence's text is its values in turn, not one value's.
    const bool sequence = document->IsSequence() && node == document->Root();
    const std::optional<std::size_t> spanned = document->SpannedBytes(node);
    if (node.IsAbsent() || sequence || !spanned || *spanned > kIndexedFollowBytes) return nullptr;
    copy_ = document->ReadValue(node);
    copy_lines_ = std::make_unique<IndentedLineIndex>();
  }
  return copy_lines_ == nullptr ? nullptr : copy_.value;
}

}  // namespace vantory
