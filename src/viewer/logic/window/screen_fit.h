// A window's outer frame kept on the screen: moved inside the screen's
// available area (without its task bars), and made smaller where it is larger.
#pragma once

#include <QRect>
#include <algorithm>

namespace vantory {

constexpr QRect FittedFrame(const QRect& frame, const QRect& available) noexcept {
  const int width = std::min(frame.width(), available.width());
  const int height = std::min(frame.height(), available.height());
  const int left =
      std::clamp(frame.left(), available.left(), available.left() + available.width() - width);
  const int top =
      std::clamp(frame.top(), available.top(), available.top() + available.height() - height);
  return {left, top, width, height};
}

}  // namespace vantory
