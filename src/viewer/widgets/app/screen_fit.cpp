// Keeps a top-level window on its screen's available area.
#include "app/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "window/screen_fit.h"

namespace vantory {

QMargins FrameMargins(const QWidget& window) {
  if (window.isVisible()) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
  }
  const QStyle* style = window.style();
  const int border = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  return {border, 2 * style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

void FitToScreen(QWidget& window, const QMargins& frame) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect client = window.geometry();
  const QRect fitted = FittedFrame(client + frame, screen->availableGeometry()) - frame;
  if (fitted == client) return;
  // move() places the outer frame, as the window manager will draw it; a
  // client geometry set before the frame is known lands lower by the frame.
  window.resize(fitted.size());
  window.move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

}  // namespace vantory
