// Keeps a top-level window on its screen's available area.
#pragma once

#include <QMargins>

class QWidget;

namespace vantory {

// What a window's frame adds around its client area: measured once it is
// shown, guessed from the style (on the generous side) before.
QMargins FrameMargins(const QWidget& window);
// Moves window, and shrinks it if it must, so that its client area with the
// frame around it lies on the available area of its screen.
void FitToScreen(QWidget& window, const QMargins& frame);

}  // namespace vantory
