// The application icon: a small blue-framed window holding a tree diagram.
#include <QLinearGradient>

#include "canvas.h"
#include "drawings.h"

namespace drawicons {
namespace {

// Geometry is laid out on a 16-unit grid; each size scales it by a whole factor so that
// every edge stays on a pixel boundary.
constexpr int kGrid = 16;

const QColor kFrameEdge(18, 55, 125);
const QColor kFrameTop(80, 140, 230);
const QColor kFrameBottom(30, 85, 185);
const QColor kTreeLine(128, 128, 128);
const QColor kLeafFill(240, 80, 30);
const QColor kLeafEdge(170, 40, 10);

void drawWindow(QPainter& p, int unit) {
  const QRect window(0, unit, kGrid * unit, 14 * unit);
  QLinearGradient frame(0, window.top(), 0, window.bottom());
  frame.setColorAt(0, kFrameTop);
  frame.setColorAt(0.25, kFrameBottom);
  frame.setColorAt(1, kFrameBottom);
  p.fillRect(window, frame);
  p.fillRect(QRect(unit, 4 * unit, 14 * unit, 10 * unit), Qt::white);
  if (unit > 1) {
    p.setPen(QPen(kFrameEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(window).adjusted(0.5, 0.5, -0.5, -0.5));
    // A close box on the title bar, where there is room for one.
    const int box = unit * 2 - 1;
    p.fillRect(QRect(window.right() - unit - box + 1, window.top() + (3 * unit - box) / 2 + 1, box,
                     box - 1),
               QColor(225, 235, 250));
  }
}

void drawLeaf(QPainter& p, int unit, int top) {
  const QRect leaf(7 * unit, top * unit, 3 * unit, 3 * unit);
  p.fillRect(leaf, kLeafFill);
  if (unit > 1) {
    p.setPen(QPen(kLeafEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(leaf).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}

void drawTree(QPainter& p, int unit) {
  p.fillRect(QRect(3 * unit, 5 * unit, unit, 7 * unit), kTreeLine);
  for (const int branch : {7, 11}) {
    p.fillRect(QRect(4 * unit, branch * unit, 3 * unit, unit), kTreeLine);
    drawLeaf(p, unit, branch - 1);
  }
}

NamedImage appIcon(int size) {
  const int unit = size / kGrid;
  return {QStringLiteral("app/vantory-%1.png").arg(size), paintImage(size, [unit](QPainter& p) {
            drawWindow(p, unit);
            drawTree(p, unit);
          })};
}

}  // namespace

std::vector<NamedImage> appIcons() { return {appIcon(16), appIcon(32), appIcon(48)}; }

}  // namespace drawicons
