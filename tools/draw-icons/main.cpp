// Writes the viewer's PNG pictures into a folder laid out like src/viewer/resources.
// Usage: draw-icons OUTPUT_DIR [CONTACT_SHEET.png]
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "canvas.h"
#include "drawings.h"

namespace {

using drawicons::NamedImage;

std::vector<NamedImage> allImages() {
  std::vector<NamedImage> images = drawicons::signIcons();
  for (auto& part : {drawicons::buttonGlyphs(), drawicons::toolGlyphs(), drawicons::appIcons()}) {
    images.insert(images.end(), part.begin(), part.end());
  }
  // The icons and glyphs again at twice the pixels, as name@2x.png, which Qt
  // picks on high-density screens. The application icon has its own sizes.
  drawicons::setPixelScale(2);
  for (auto& part : {drawicons::signIcons(), drawicons::buttonGlyphs(), drawicons::toolGlyphs()}) {
    for (NamedImage named : part) {
      named.relativePath.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
      images.push_back(std::move(named));
    }
  }
  drawicons::setPixelScale(1);
  return images;
}

bool writeAll(const std::vector<NamedImage>& images, const QDir& root) {
  for (const NamedImage& named : images) {
    const QString path = root.filePath(named.relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // ARGB32 is written as 8-bit RGBA (colour type 6).
    if (!named.image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return false;
    }
  }
  return true;
}

// Every picture enlarged without smoothing, then at its real size, one group of equal size
// per line, on a light and again on a dark background, to check them by eye.
QImage contactSheet(const std::vector<NamedImage>& images) {
  constexpr int kScale = 8;
  constexpr int kGap = 12;
  std::vector<std::vector<const QImage*>> lines;
  for (const NamedImage& named : images) {
    if (lines.empty() || lines.back().front()->size() != named.image.size()) {
      lines.emplace_back();
    }
    lines.back().push_back(&named.image);
  }
  int width = 0;
  int height = 0;
  for (const auto& line : lines) {
    const int side = line.front()->width();
    width = std::max(width, static_cast<int>(line.size()) * (side * (kScale + 1) + 2 * kGap));
    height += side * kScale + kGap;
  }
  QImage sheet(width, height * 2, QImage::Format_ARGB32);
  sheet.fill(QColor(255, 255, 255));
  QPainter p(&sheet);
  p.fillRect(QRect(0, height, width, height), QColor(60, 60, 60));
  for (const int top : {0, height}) {
    int y = top;
    for (const auto& line : lines) {
      int x = 0;
      for (const QImage* image : line) {
        p.drawImage(QRect(QPoint(x, y), image->size() * kScale), *image);
        x += image->width() * kScale + kGap;
        p.drawImage(QPoint(x, y), *image);
        x += image->width() + kGap;
      }
      y += line.front()->height() * kScale + kGap;
    }
  }
  return sheet;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: draw-icons OUTPUT_DIR [CONTACT_SHEET.png]\n");
    return 2;
  }
  const std::vector<NamedImage> images = allImages();
  if (!writeAll(images, QDir(QString::fromLocal8Bit(argv[1])))) {
    return 1;
  }
  if (argc > 2 && !contactSheet(images).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "cannot write the contact sheet\n");
    return 1;
  }
  return 0;
}
