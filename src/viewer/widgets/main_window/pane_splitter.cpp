// A 3 px splitter that resizes the pane on its left.
#include "main_window/pane_splitter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/error_guard.h"
#include "main_window/dock_row.h"
#include "window/pane_width.h"

namespace vantory {
namespace {

// The drag bar: a checkered strip as wide as the splitter.
class DragBar final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(palette().color(QPalette::WindowText), Qt::Dense4Pattern));
  }
};

}  // namespace

PaneSplitter::PaneSplitter(DockRow& row, int pane) : QWidget(&row), row_(row), pane_(pane) {
  setCursor(Qt::SplitHCursor);
  setFocusPolicy(Qt::NoFocus);
  bar_ = new DragBar(&row);
  bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bar_->hide();
}

PaneSplitter::~PaneSplitter() {
  if (dragging_) qApp->removeEventFilter(this);
}

void PaneSplitter::mousePressEvent(QMouseEvent* event) {
  Guarded([&] {
    if (event->button() != Qt::LeftButton || dragging_) return;
    dragging_ = true;
    press_x_ = RowX(*event);
    start_width_ = row_.PaneWidth(pane_);
    qApp->installEventFilter(this);  // Escape reaches us wherever the focus is
    ShowBarFor(start_width_);
  });
}

void PaneSplitter::mouseMoveEvent(QMouseEvent* event) {
  Guarded([&] {
    if (dragging_) ShowBarFor(DraggedWidth(*event));
  });
}

void PaneSplitter::mouseReleaseEvent(QMouseEvent* event) {
  Guarded([&] {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    const int width = DraggedWidth(*event);
    EndDrag();
    row_.SetPaneWidth(pane_, width);
  });
}

bool PaneSplitter::eventFilter(QObject* watched, QEvent* event) {
  if (dragging_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    EndDrag();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

int PaneSplitter::RowX(const QMouseEvent& event) const {
  return mapTo(&row_, event.position().toPoint()).x();
}

int PaneSplitter::DraggedWidth(const QMouseEvent& event) const {
  return SnappedPaneWidth(start_width_ + RowX(event) - press_x_, row_.MaxPaneWidth(pane_));
}

void PaneSplitter::ShowBarFor(int width) {
  bar_->setGeometry(row_.SplitterLeft(pane_, width), 0, kSplitterWidth, row_.height());
  bar_->raise();
  bar_->show();
}

void PaneSplitter::EndDrag() {
  dragging_ = false;
  qApp->removeEventFilter(this);
  bar_->hide();
}

}  // namespace vantory
