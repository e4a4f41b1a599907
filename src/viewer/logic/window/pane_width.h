// The width rules of a splitter-resized pane and of the window placement.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vantory {

// Narrowest open pane, and the least width a pane leaves for the filling pane.
inline constexpr int kMinPaneWidth = 30;

// The width a pane takes for a proposed one: at most max_width, and closed (0)
// at kMinPaneWidth or less.
constexpr int SnappedPaneWidth(int proposed, int max_width) noexcept {
  const int width = proposed < max_width ? proposed : max_width;
  return width <= kMinPaneWidth ? 0 : width;
}

// Top-left corner of a window of outer size window centred over owner's outer
// frame: halves rounded towards zero, negative coordinates become 0.
constexpr QPoint CentredPosition(const QRect& owner, const QSize& window) noexcept {
  const int left = owner.left() + (owner.width() - window.width()) / 2;
  const int top = owner.top() + (owner.height() - window.height()) / 2;
  return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

}  // namespace vantory
