// A 3 px splitter that resizes the pane on its left. The drag is not live: a
// checkered bar shows the new edge, the pane takes its width on release, and
// Escape cancels the drag.
#pragma once

#include <QPointer>
#include <QWidget>

namespace vantory {

class DockRow;

inline constexpr int kSplitterWidth = 3;

class PaneSplitter final : public QWidget {
  Q_OBJECT

 public:
  PaneSplitter(DockRow& row, int pane);
  ~PaneSplitter() override;

  bool Dragging() const noexcept { return dragging_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int RowX(const QMouseEvent& event) const;
  int DraggedWidth(const QMouseEvent& event) const;
  void ShowBarFor(int width);
  void EndDrag();

  DockRow& row_;
  int pane_;
  bool dragging_ = false;
  int press_x_ = 0;
  int start_width_ = 0;
  QPointer<QWidget> bar_;
};

}  // namespace vantory
