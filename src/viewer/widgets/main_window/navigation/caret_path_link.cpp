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
}

void CaretPathLink::FollowCaret() {
  const ujson::TZAbstractObject* value = view_.NodeValue();
  if (value == nullptr) return;
  // The pane shows the node's own text, counted through the view's line index.
  view_.PointInNode(
      CaretPath(*value, view_.LineIndex(), json_.CursorPosition(), 2, view_.IsSequenceTop(value)));
}

}  // namespace vantory
