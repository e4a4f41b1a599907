// Indices into the image list Pix, and the list itself.
#include "model/image_index.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace vantory {
namespace {

QString DoubleSizePath(const QString& path) {
  return QString(path).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

// The picture and its @2x variant with light signs.
QIcon LightVariant(const QString& path) {
  QIcon icon;
  for (const QString& file : {path, DoubleSizePath(path)}) {
    QImage image(file);
    if (image.isNull()) continue;
    image = image.convertToFormat(QImage::Format_ARGB32);
    image.invertPixels(QImage::InvertRgb);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

QIcon PictureIcon(const QString& path) {
  QIcon icon(path);
  if (QFile::exists(DoubleSizePath(path))) icon.addFile(DoubleSizePath(path));
  return icon;
}

bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

const QIcon& Pix::At(int index) const {
  static const QIcon none;
  if (index < 0 || index >= kImageCount) return none;
  const bool dark = IsDarkPalette(QGuiApplication::palette());
  if (dark_ != dark) Load(dark);
  return icons_[static_cast<size_t>(index)];
}

void Pix::Load(bool dark) const {
  for (int i = 0; i < kImageCount; ++i) {
    const QString path = QStringLiteral(":/icons/pix%1.png").arg(i);
    icons_[static_cast<size_t>(i)] = dark ? LightVariant(path) : PictureIcon(path);
  }
  dark_ = dark;
}

}  // namespace vantory
