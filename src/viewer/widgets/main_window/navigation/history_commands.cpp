// Back and Forward through the nodes selected before.
#include "main_window/navigation/history_commands.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "app/error_guard.h"
#include "view/document_view.h"

namespace vantory {

HistoryCommands::HistoryCommands(DocumentView& view, QWidget& window)
    : QObject(&window), view_(view), window_(window) {
  BackAction = new QAction(QStringLiteral("&Back"), this);
  BackAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  ForwardAction = new QAction(QStringLiteral("&Forward"), this);
  ForwardAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  connect(BackAction, &QAction::triggered, this, [this] { Guarded([this] { view_.GoBack(); }); });
  connect(ForwardAction, &QAction::triggered, this,
          [this] { Guarded([this] { view_.GoForward(); }); });
  connect(&view_, &DocumentView::HistoryChanged, this, &HistoryCommands::UpdateEnabled);
  UpdateEnabled();
  // The mouse's side buttons reach whichever pane is under the pointer first.
  qApp->installEventFilter(this);
}

void HistoryCommands::UpdateEnabled() {
  BackAction->setEnabled(view_.CanGoBack());
  ForwardAction->setEnabled(view_.CanGoForward());
}

bool HistoryCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
  const auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != &window_) return false;
  const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
  if (button == Qt::BackButton) {
    BackAction->trigger();
    return true;
  }
  if (button == Qt::ForwardButton) {
    ForwardAction->trigger();
    return true;
  }
  return false;
}

}  // namespace vantory
