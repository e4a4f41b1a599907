// Back and Forward through the nodes selected before: two actions with
// Alt+Left and Alt+Right, and the mouse's back and forward buttons anywhere in
// the window.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace vantory {

class DocumentView;

class HistoryCommands final : public QObject {
  Q_OBJECT

 public:
  HistoryCommands(DocumentView& view, QWidget& window);

  QPointer<QAction> BackAction;
  QPointer<QAction> ForwardAction;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateEnabled();

  DocumentView& view_;
  QWidget& window_;
};

}  // namespace vantory
