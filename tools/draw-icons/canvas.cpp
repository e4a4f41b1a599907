// Canvas creation and the soft drop shadow shared by the icons and glyphs.
#include "canvas.h"

#include <array>
#include <vector>

namespace drawicons {
namespace {

// Binomial kernel: a cheap, small Gaussian that keeps the shadow within two pixels.
constexpr std::array<int, 3> kBlurKernel{1, 2, 1};
constexpr int kBlurWeight = 4;

std::vector<int> alphaPlane(const QImage& image) {
  std::vector<int> alpha(static_cast<size_t>(image.width() * image.height()));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      alpha[static_cast<size_t>(y * image.width() + x)] = qAlpha(image.pixel(x, y));
    }
  }
  return alpha;
}

// One pass of the kernel along x (dx = 1) or y (dx = 0); outside the canvas counts as clear.
std::vector<int> blurPass(const std::vector<int>& plane, int size, bool alongX) {
  std::vector<int> out(plane.size(), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sum = 0;
      for (int k = -1; k <= 1; ++k) {
        const int sx = alongX ? x + k : x;
        const int sy = alongX ? y : y + k;
        if (sx >= 0 && sx < size && sy >= 0 && sy < size) {
          sum +=
              kBlurKernel[static_cast<size_t>(k + 1)] * plane[static_cast<size_t>(sy * size + sx)];
        }
      }
      out[static_cast<size_t>(y * size + x)] = (sum + kBlurWeight / 2) / kBlurWeight;
    }
  }
  return out;
}

QImage shadowImage(const QImage& picture, const QColor& shadow, int offset) {
  const int size = picture.width();
  std::vector<int> moved(static_cast<size_t>(size * size), 0);
  const std::vector<int> alpha = alphaPlane(picture);
  for (int y = offset; y < size; ++y) {
    for (int x = offset; x < size; ++x) {
      moved[static_cast<size_t>(y * size + x)] =
          alpha[static_cast<size_t>((y - offset) * size + (x - offset))];
    }
  }
  const std::vector<int> blurred = blurPass(blurPass(moved, size, true), size, false);

  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int a = blurred[static_cast<size_t>(y * size + x)] * shadow.alpha() / 255;
      image.setPixel(x, y, qRgba(shadow.red(), shadow.green(), shadow.blue(), a));
    }
  }
  return image;
}

}  // namespace

int& scaleSetting() {
  static int scale = 1;
  return scale;
}

void setPixelScale(int scale) { scaleSetting() = scale; }
int pixelScale() { return scaleSetting(); }

QImage paintImage(int size, const Painting& paint) {
  const int scale = pixelScale();
  QImage image(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  paint(painter);
  painter.end();
  return image;
}

QImage withSoftShadow(const QImage& picture, const QColor& shadow, int offset) {
  QImage result = shadowImage(picture, shadow, offset * pixelScale())
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&result);
  painter.drawImage(0, 0, picture);
  painter.end();
  return result;
}

}  // namespace drawicons
