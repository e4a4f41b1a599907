// The 22 x 22 tool-bar glyphs: Open, Reload, Back, Forward and Find, each in a
// light variant (dark ink, for light palettes) and a dark one (light ink).
#include <QPainterPath>

#include "canvas.h"
#include "drawings.h"

namespace drawicons {
namespace {

constexpr int kGlyphSize = 22;

struct Ink {
  QColor line;    // outlines
  QColor accent;  // arrows and the lens
  QColor fill;    // pages and folders
};

const Ink kOnLight{QColor(60, 64, 67), QColor(25, 103, 210), QColor(255, 214, 110)};
const Ink kOnDark{QColor(232, 234, 237), QColor(138, 180, 248), QColor(214, 170, 60)};

QPen linePen(const QColor& colour, double width = 1.6) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An open folder.
void drawOpen(QPainter& p, const Ink& ink) {
  QPainterPath back;
  back.moveTo(2.5, 17.5);
  back.lineTo(2.5, 4.5);
  back.lineTo(8, 4.5);
  back.lineTo(10, 6.5);
  back.lineTo(17.5, 6.5);
  back.lineTo(17.5, 9);
  p.setPen(linePen(ink.line));
  p.setBrush(Qt::NoBrush);
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(2.5, 17.5);
  front.lineTo(6, 9.5);
  front.lineTo(20.5, 9.5);
  front.lineTo(17, 17.5);
  front.closeSubpath();
  p.setBrush(ink.fill);
  p.drawPath(front);
}

// A circular arrow turning clockwise.
void drawReload(QPainter& p, const Ink& ink) {
  p.setPen(linePen(ink.accent, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(4, 4, 14, 14), 60 * 16, 290 * 16);
  QPainterPath head;
  head.moveTo(12.5, 1.5);
  head.lineTo(17.5, 5);
  head.lineTo(12, 8);
  head.closeSubpath();
  p.setPen(linePen(ink.accent, 1.0));
  p.setBrush(ink.accent);
  p.drawPath(head);
}

// An arrow pointing left, or right when mirrored.
void drawArrow(QPainter& p, const Ink& ink, bool right) {
  if (right) {
    p.translate(kGlyphSize, 0);
    p.scale(-1, 1);
  }
  p.setPen(linePen(ink.accent, 2.4));
  p.setBrush(Qt::NoBrush);
  QPainterPath arrow;
  arrow.moveTo(18.5, 11);
  arrow.lineTo(4, 11);
  arrow.moveTo(10, 5);
  arrow.lineTo(4, 11);
  arrow.lineTo(10, 17);
  p.drawPath(arrow);
}

// A magnifying glass.
void drawFind(QPainter& p, const Ink& ink) {
  p.setPen(linePen(ink.line, 2.6));
  p.drawLine(QPointF(13.5, 13.5), QPointF(19, 19));
  p.setPen(linePen(ink.accent, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(3, 3, 11, 11));
}

void addBoth(std::vector<NamedImage>& images, const char* name,
             void (*draw)(QPainter&, const Ink&)) {
  for (const bool dark : {false, true}) {
    const Ink& ink = dark ? kOnDark : kOnLight;
    images.push_back({QStringLiteral("glyphs/%1%2.png")
                          .arg(QLatin1String(name), dark ? QStringLiteral("-dark") : QString()),
                      paintImage(kGlyphSize, [&](QPainter& p) { draw(p, ink); })});
  }
}

}  // namespace

std::vector<NamedImage> toolGlyphs() {
  std::vector<NamedImage> images;
  addBoth(images, "open", drawOpen);
  addBoth(images, "reload", drawReload);
  addBoth(images, "back", [](QPainter& p, const Ink& ink) { drawArrow(p, ink, false); });
  addBoth(images, "forward", [](QPainter& p, const Ink& ink) { drawArrow(p, ink, true); });
  addBoth(images, "find", drawFind);
  return images;
}

}  // namespace drawicons
