// A row of panes docked to the left, each with a splitter on its right, and a
// last pane that fills the rest. Only the filling pane changes width when the
// row is resized.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace vantory {

class PaneSplitter;

class DockRow final : public QWidget {
  Q_OBJECT

 public:
  explicit DockRow(QWidget* parent = nullptr);

  // Docks pane to the left of what remains, followed by its splitter.
  PaneSplitter* AddLeftPane(QWidget* pane, int width);
  void SetFillPane(QWidget* pane);

  int PaneWidth(int pane) const;
  void SetPaneWidth(int pane, int width);
  // Where the pane's splitter would stand if the pane had this width.
  int SplitterLeft(int pane, int width) const;
  // The widest the pane may become: it leaves kMinPaneWidth for the filling pane.
  int MaxPaneWidth(int pane) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Docked {
    QPointer<QWidget> pane;
    PaneSplitter* splitter;
    int width;
  };
  void Relayout();
  static void Place(QWidget& pane, const QRect& bounds);

  std::vector<Docked> docked_;
  QPointer<QWidget> fill_;
};

}  // namespace vantory
