// A row of left-docked panes with splitters, and a filling pane.
#include "main_window/dock_row.h"

#include <algorithm>

#include "main_window/pane_splitter.h"
#include "window/pane_width.h"

namespace vantory {

DockRow::DockRow(QWidget* parent) : QWidget(parent) {}

PaneSplitter* DockRow::AddLeftPane(QWidget* pane, int width) {
  pane->setParent(this);
  auto* splitter = new PaneSplitter(*this, static_cast<int>(docked_.size()));
  docked_.push_back({pane, splitter, width});
  Relayout();
  return splitter;
}

void DockRow::SetFillPane(QWidget* pane) {
  pane->setParent(this);
  fill_ = pane;
  Relayout();
}

int DockRow::PaneWidth(int pane) const { return docked_.at(static_cast<size_t>(pane)).width; }

void DockRow::SetPaneWidth(int pane, int width) {
  docked_.at(static_cast<size_t>(pane)).width = std::max(0, width);
  Relayout();
}

int DockRow::SplitterLeft(int pane, int width) const {
  int left = 0;
  for (int i = 0; i < pane; ++i) left += docked_[static_cast<size_t>(i)].width + kSplitterWidth;
  return left + width;
}

int DockRow::MaxPaneWidth(int pane) const {
  const int fill_width = fill_ ? fill_->width() : 0;
  // In a window too narrow for the filling pane, widening stops where it is:
  // a drag to the right never makes a pane narrower.
  return std::max(PaneWidth(pane), PaneWidth(pane) + fill_width - kMinPaneWidth);
}

void DockRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void DockRow::Relayout() {
  const int h = height();
  int left = 0;
  for (const Docked& docked : docked_) {
    if (docked.pane) Place(*docked.pane, QRect(left, 0, docked.width, h));
    left += docked.width;
    docked.splitter->setGeometry(left, 0, kSplitterWidth, h);
    left += kSplitterWidth;
  }
  if (fill_) Place(*fill_, QRect(left, 0, std::max(0, width() - left), h));
}

void DockRow::Place(QWidget& pane, const QRect& bounds) {
  pane.setGeometry(bounds);
  // A closed pane is hidden, so that neither Tab nor a click can give it the focus.
  pane.setVisible(bounds.width() > 0);
}

}  // namespace vantory
