// The 22 x 22 button glyphs: Source, Clear, Paste, Format, OK and Cancel.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

#include "canvas.h"
#include "drawings.h"

namespace drawicons {
namespace {

constexpr int kGlyphSize = 22;

QPen edgePen(const QColor& colour, double width = 1.0) {
  return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

QLinearGradient verticalGradient(double top, double bottom, const QColor& from, const QColor& to) {
  QLinearGradient gradient(0, top, 0, bottom);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  return gradient;
}

// A light-blue page in an open green folder: the front panel's top edge leans to the right.
void drawSource(QPainter& p) {
  const QColor darkGreen(31, 110, 40);
  p.setPen(edgePen(darkGreen));
  QPainterPath back;
  back.moveTo(1.5, 18.5);
  back.lineTo(1.5, 3.5);
  back.lineTo(7.5, 3.5);
  back.lineTo(9.5, 5.5);
  back.lineTo(16.5, 5.5);
  back.lineTo(16.5, 9.5);
  p.setBrush(verticalGradient(3, 19, QColor(92, 184, 92), QColor(46, 139, 54)));
  p.drawPath(back);

  p.setPen(edgePen(QColor(70, 125, 200)));
  p.setBrush(verticalGradient(2, 16, QColor(236, 246, 255), QColor(190, 220, 250)));
  p.drawRect(QRectF(4.5, 1.5, 11, 14));

  QPainterPath front;
  front.moveTo(1.5, 18.5);
  front.lineTo(5.5, 9.5);
  front.lineTo(20.5, 9.5);
  front.lineTo(16.5, 18.5);
  front.closeSubpath();
  p.setPen(edgePen(darkGreen));
  p.setBrush(verticalGradient(9, 19, QColor(140, 214, 120), QColor(62, 160, 64)));
  p.drawPath(front);
}

// A four-pointed sparkle with concave sides, centred on (cx, cy).
QPainterPath sparkle(double cx, double cy, double radius) {
  const double pinch = radius * 0.22;
  QPainterPath path;
  path.moveTo(cx, cy - radius);
  path.quadTo(cx + pinch, cy - pinch, cx + radius, cy);
  path.quadTo(cx + pinch, cy + pinch, cx, cy + radius);
  path.quadTo(cx - pinch, cy + pinch, cx - radius, cy);
  path.quadTo(cx - pinch, cy - pinch, cx, cy - radius);
  return path;
}

void drawSparkle(QPainter& p, double cx, double cy, double radius) {
  QRadialGradient glow(cx, cy, radius);
  glow.setColorAt(0, QColor(255, 250, 170));
  glow.setColorAt(0.45, QColor(255, 200, 20));
  glow.setColorAt(1, QColor(245, 130, 0));
  p.setPen(QPen(QColor(215, 110, 0), 0.8));
  p.setBrush(glow);
  p.drawPath(sparkle(cx, cy, radius));
}

// A blank white page with a blue border and a sparkle on its lower right corner.
void drawClear(QPainter& p) {
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(12.5, 1.5);
  page.lineTo(16.5, 5.5);
  page.lineTo(16.5, 19.5);
  page.lineTo(3.5, 19.5);
  page.closeSubpath();
  p.setPen(edgePen(QColor(40, 90, 180)));
  p.setBrush(Qt::white);
  p.drawPath(page);

  QPainterPath fold;
  fold.moveTo(12.5, 1.5);
  fold.lineTo(12.5, 5.5);
  fold.lineTo(16.5, 5.5);
  p.setBrush(QColor(215, 228, 248));
  p.drawPath(fold);

  drawSparkle(p, 16.5, 16.5, 5.2);
  drawSparkle(p, 19.5, 10.5, 2.2);
}

// An orange clipboard with a green clip, holding a blank light-blue sheet.
void drawPaste(QPainter& p) {
  p.setPen(edgePen(QColor(170, 90, 10)));
  p.setBrush(verticalGradient(3, 21, QColor(250, 180, 70), QColor(225, 125, 25)));
  p.drawRoundedRect(QRectF(2.5, 3.5, 17, 17), 1.5, 1.5);

  p.setPen(edgePen(QColor(95, 140, 200)));
  p.setBrush(verticalGradient(6, 19, QColor(235, 245, 255), QColor(200, 225, 250)));
  p.drawRect(QRectF(5.5, 6.5, 11, 12));

  p.setPen(edgePen(QColor(25, 105, 35)));
  p.setBrush(verticalGradient(1, 7, QColor(120, 210, 110), QColor(45, 150, 55)));
  p.drawRoundedRect(QRectF(6.5, 1.5, 9, 5), 1.2, 1.2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(25, 105, 35));
  p.drawRect(QRectF(9, 2.5, 4, 1.5));
}

QPainterPath fivePointStar(double cx, double cy, double outer, double inner) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF point(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    if (i == 0) {
      path.moveTo(point);
    } else {
      path.lineTo(point);
    }
  }
  path.closeSubpath();
  return path;
}

// A magic wand: a black-and-grey striped stick to the lower right, a star at its upper left.
void drawFormat(QPainter& p) {
  p.save();
  p.translate(8, 8);
  p.rotate(45);
  constexpr double kStickLength = 16.5;
  constexpr double kStripe = 2.75;
  constexpr double kHalfWidth = 1.7;
  for (int i = 0; i * kStripe < kStickLength; ++i) {
    const QColor colour = i % 2 == 0 ? QColor(20, 20, 20) : QColor(175, 175, 175);
    p.fillRect(QRectF(i * kStripe, -kHalfWidth, kStripe, 2 * kHalfWidth), colour);
  }
  p.setPen(QPen(QColor(0, 0, 0), 0.7));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0, -kHalfWidth, kStickLength, 2 * kHalfWidth));
  p.restore();

  QLinearGradient edge(2, 1, 10, 12);
  edge.setColorAt(0, QColor(255, 150, 0));
  edge.setColorAt(1, QColor(220, 30, 10));
  QRadialGradient fill(6.5, 6.5, 6);
  fill.setColorAt(0, QColor(255, 255, 190));
  fill.setColorAt(1, QColor(255, 215, 0));
  p.setPen(QPen(QBrush(edge), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(fivePointStar(6.5, 7, 6, 2.6));
}

// A stroke drawn twice, wide and dark, then narrower and bright, so it keeps an edge.
void drawEdgedStroke(QPainter& p, const QPainterPath& path, const QColor& edge, const QBrush& body,
                     double width) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(edge, width + 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(body, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}

void drawOk(QPainter& p) {
  QPainterPath check;
  check.moveTo(4, 11.5);
  check.lineTo(8.8, 16.3);
  check.lineTo(18, 5);
  drawEdgedStroke(p, check, QColor(20, 105, 20),
                  verticalGradient(4, 17, QColor(120, 225, 100), QColor(40, 165, 40)), 2.8);
}

void drawCancel(QPainter& p) {
  QPainterPath cross;
  cross.moveTo(5, 5);
  cross.lineTo(17, 17);
  cross.moveTo(17, 5);
  cross.lineTo(5, 17);
  drawEdgedStroke(p, cross, QColor(150, 10, 10),
                  verticalGradient(4, 18, QColor(250, 90, 80), QColor(205, 25, 20)), 2.8);
}

NamedImage glyph(const char* name, const Painting& paint) {
  return {QStringLiteral("glyphs/%1.png").arg(QLatin1String(name)), paintImage(kGlyphSize, paint)};
}

}  // namespace

std::vector<NamedImage> buttonGlyphs() {
  NamedImage source = glyph("source", drawSource);
  source.image = withSoftShadow(source.image, QColor(0, 0, 0, 90));
  return {
      source,
      glyph("clear", drawClear),
      glyph("paste", drawPaste),
      glyph("format", drawFormat),
      glyph("ok", drawOk),
      glyph("cancel", drawCancel),
  };
}

}  // namespace drawicons
