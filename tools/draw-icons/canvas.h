// Shared helpers for drawing small RGBA pictures: blank canvases and soft shadows.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <functional>

namespace drawicons {

using Painting = std::function<void(QPainter&)>;

// Pictures are drawn in their nominal pixels; a scale of 2 gives the @2x
// variants for high-density screens from the same drawings.
void setPixelScale(int scale);
int pixelScale();

// A transparent square canvas of size nominal pixels (times the pixel scale)
// with `paint` applied under antialiasing.
QImage paintImage(int size, const Painting& paint);

// Puts a blurred copy of the picture's own outline, moved down and right by `offset`
// pixels and tinted `shadow`, beneath the picture.
QImage withSoftShadow(const QImage& picture, const QColor& shadow, int offset = 1);

}  // namespace drawicons
