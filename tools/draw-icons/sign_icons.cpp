// The eight 20 x 20 icons: black signs (braces, brackets, letters) with a soft grey shadow.
#include <QPainterPath>

#include <array>
#include <string_view>

#include "canvas.h"
#include "drawings.h"

namespace drawicons {
namespace {

constexpr int kIconSize = 20;
// The pairs of braces and brackets are mirrored about x = 9.5, the middle of the
// area left free by the one-pixel shadow offset.
constexpr double kMirrorSum = 19.0;
const QColor kInk(0, 0, 0);
const QColor kShadow(60, 60, 60, 150);

QPen inkPen(double width) { return QPen(kInk, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

// Centre line of the bold left curly brace, for a two-pixel stroke whose straight parts
// fall on whole pixels.
QPainterPath boldLeftBrace() {
  constexpr double kTop = 4;
  constexpr double kBottom = 16;
  constexpr double kMiddle = 10;
  constexpr double kStem = 5;
  constexpr double kTip = 3;
  constexpr double kTail = 8;
  QPainterPath path;
  path.moveTo(kTail, kTop);
  path.cubicTo(kStem + 0.6, kTop, kStem, kTop + 0.5, kStem, kTop + 2.2);
  path.lineTo(kStem, kMiddle - 2.3);
  path.cubicTo(kStem, kMiddle - 0.6, kStem - 0.8, kMiddle, kTip, kMiddle);
  path.cubicTo(kStem - 0.8, kMiddle, kStem, kMiddle + 0.6, kStem, kMiddle + 2.3);
  path.lineTo(kStem, kBottom - 2.2);
  path.cubicTo(kStem, kBottom - 0.5, kStem + 0.6, kBottom, kTail, kBottom);
  return path;
}

QPainterPath mirrored(const QPainterPath& path) {
  return QTransform(-1, 0, 0, 1, kMirrorSum, 0).map(path);
}

void drawBoldBraces(QPainter& p) {
  // A round join keeps the brace's point from growing a miter spike.
  QPen pen = inkPen(2);
  pen.setJoinStyle(Qt::RoundJoin);
  const QPainterPath left = boldLeftBrace();
  p.strokePath(left, pen);
  p.strokePath(mirrored(left), pen);
}

// One-pixel curves blur when drawn as vectors at this size, so the thin left brace is
// set by hand: '#' full ink, '+' and '.' partial ink for the corners, from (0, 3).
constexpr std::array<std::string_view, 15> kThinLeftBrace{
    "     +##",  //
    "     #",    //
    "     #",    //
    "     #",    //
    "     #",    //
    "     #",    //
    "    #+",    //
    "   #",      //
    "    #+",    //
    "     #",    //
    "     #",    //
    "     #",    //
    "     #",    //
    "     #",    //
    "     +##",  //
};

int inkAlpha(char cell) {
  switch (cell) {
    case '#':
      return 255;
    case '+':
      return 150;
    case '.':
      return 80;
    default:
      return 0;
  }
}

void drawThinBraces(QPainter& p) {
  constexpr int kTop = 3;
  for (size_t row = 0; row < kThinLeftBrace.size(); ++row) {
    const std::string_view line = kThinLeftBrace[row];
    for (size_t column = 0; column < line.size(); ++column) {
      const int alpha = inkAlpha(line[column]);
      if (alpha == 0) {
        continue;
      }
      QColor ink = kInk;
      ink.setAlpha(alpha);
      const int x = static_cast<int>(column);
      const int y = kTop + static_cast<int>(row);
      p.fillRect(x, y, 1, 1, ink);
      p.fillRect(static_cast<int>(kMirrorSum) - 1 - x, y, 1, 1, ink);
    }
  }
}

void drawBrackets(QPainter& p, int width) {
  const int serif = width > 1 ? 5 : 4;
  for (const bool right : {false, true}) {
    const auto place = [&](int x, int y, int w, int h) {
      const int left = right ? static_cast<int>(kMirrorSum) - x - w : x;
      p.fillRect(left, y, w, h, kInk);
    };
    place(4, 3, width, 14);
    place(4, 3, serif, width);
    place(4, 17 - width, serif, width);
  }
}

void drawLetterS(QPainter& p) {
  QPainterPath s;
  s.moveTo(13.2, 5.6);
  s.cubicTo(12.4, 4.5, 11.2, 4, 9.6, 4);
  s.cubicTo(7.4, 4, 6, 5.1, 6, 6.8);
  s.cubicTo(6, 8.6, 7.6, 9.1, 9.6, 9.6);
  s.cubicTo(11.9, 10.2, 13.2, 10.9, 13.2, 12.7);
  s.cubicTo(13.2, 14.6, 11.6, 15.2, 9.6, 15.2);
  s.cubicTo(7.8, 15.2, 6.5, 14.6, 5.7, 13.4);
  QPen pen = inkPen(2.1);
  pen.setCapStyle(Qt::FlatCap);
  p.strokePath(s, pen);
}

void drawLetterI(QPainter& p) {
  p.fillRect(9, 3, 2, 13, kInk);
  p.fillRect(6, 3, 8, 2, kInk);
  p.fillRect(6, 14, 8, 2, kInk);
}

void drawLetterF(QPainter& p) {
  p.fillRect(6, 3, 2, 13, kInk);
  p.fillRect(6, 3, 8, 2, kInk);
  p.fillRect(6, 9, 6, 2, kInk);
}

void drawLetterB(QPainter& p) {
  p.fillRect(6, 3, 2, 13, kInk);
  QPainterPath bowls;
  bowls.moveTo(7, 4);
  bowls.lineTo(10, 4);
  bowls.cubicTo(11.5, 4, 12, 4.8, 12, 6.4);
  bowls.cubicTo(12, 8, 11.5, 9, 10, 9);
  bowls.lineTo(7, 9);
  bowls.moveTo(10, 9);
  bowls.cubicTo(12, 9, 13, 10.3, 13, 12);
  bowls.cubicTo(13, 13.9, 12, 15, 10.2, 15);
  bowls.lineTo(7, 15);
  p.strokePath(bowls, inkPen(2));
}

NamedImage icon(int index, const Painting& paint) {
  return {QStringLiteral("icons/pix%1.png").arg(index),
          withSoftShadow(paintImage(kIconSize, paint), kShadow)};
}

}  // namespace

std::vector<NamedImage> signIcons() {
  return {
      icon(0, drawBoldBraces), icon(1, [](QPainter& p) { drawBrackets(p, 2); }),
      icon(2, drawLetterS),    icon(3, drawLetterI),
      icon(4, drawLetterF),    icon(5, drawLetterB),
      icon(6, drawThinBraces), icon(7, [](QPainter& p) { drawBrackets(p, 1); }),
  };
}

}  // namespace drawicons
