// The status bar's note beside the path: kind, count and compact size.
#include "main_window/navigation/path_summary.h"

#include <QTimerEvent>

#include "app/error_guard.h"
#include "model/document_path.h"
#include "model/node_summary.h"
#include "view/document_view.h"

namespace vantory {

PathSummary::PathSummary(DocumentView& view, QWidget* parent) : QLabel(parent), view_(view) {
  connect(&view_, &DocumentView::DocumentChanged, this, [this] { Guarded([this] { Restart(); }); });
  connect(&view_, &DocumentView::PathChanged, this, [this] { Guarded([this] { Restart(); }); });
  // Only the top changes when a followed file grows.
  connect(&view_, &DocumentView::DocumentGrew, this, [this] {
    Guarded([this] {
      if (view_.Path().empty()) Restart();
    });
  });
}

void PathSummary::Restart() {
  timer_.stop();
  size_.reset();
  if (view_.Indexed() && view_.Node() >= 0) {
    ShowIndexed();
    return;
  }
  document_ = view_.Document();
  if (document_ == nullptr || view_.Node() < 0) {
    document_.reset();
    clear();
    return;
  }
  const DocumentPath& path = view_.Path();
  value_ = ValueAtPath(document_->Root(), path);
  // A sequence's text is its values one a line, without brackets.
  if (path.empty() && document_->IsSequence()) {
    size_.emplace(*document_);
  } else {
    size_.emplace(value_);
  }
  CountSlice();
  if (size_) {
    setText(SummaryText(value_, std::nullopt));
    timer_.start(0, this);
  }
}

void PathSummary::ShowIndexed() {
  // Counting a value's compact text means writing it: done at once for a value
  // of moderate size, and left out beyond that so that the window never stalls.
  const ShownDocument& document = *view_.Shown();
  const ValueHandle value = ValueAtPath(document, document.Root(), view_.Path());
  std::optional<std::size_t> bytes;
  const std::optional<std::size_t> spanned = document.SpannedBytes(value);
  if (spanned && *spanned <= kIndexedCountBytes) bytes = document.CompactBytes(value);
  setText(SummaryText(document, value, bytes));
}

void PathSummary::CountSlice() {
  if (!size_->Step(kSliceValues)) return;
  setText(SummaryText(value_, size_->Bytes()));
  timer_.stop();
  size_.reset();
  document_.reset();
}

void PathSummary::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_.timerId()) {
    QLabel::timerEvent(event);
    return;
  }
  Guarded([this] { CountSlice(); });
}

}  // namespace vantory
