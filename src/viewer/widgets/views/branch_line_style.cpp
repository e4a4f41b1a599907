// Tree branches with dotted connecting lines and boxed expand/collapse buttons.
#include "views/branch_line_style.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace vantory {
namespace {

// The box at the window font's design height; larger fonts (a screen scaled
// through its font resolution) get larger boxes in proportion.
constexpr int kBoxSize = 9;
constexpr int kDesignFontHeight = 13;
const QColor kLineColour(160, 160, 160);
const QColor kBoxColour(145, 145, 145);

// Every other pixel, lined up across rows by the brush's fixed origin.
void DottedLine(QPainter& painter, const QRect& line) {
  painter.fillRect(line, QBrush(kLineColour, Qt::Dense4Pattern));
}

// Whether the cell belongs to the first top-level node, which has no line above it.
bool IsFirstTopLevel(const QWidget* widget, const QRect& cell) {
  const auto* tree = qobject_cast<const QAbstractItemView*>(widget);
  if (tree == nullptr) return false;
  const QModelIndex index = tree->indexAt(QPoint(cell.right() + 1, cell.center().y()));
  return index.isValid() && !index.parent().isValid() && index.row() == 0;
}

int BoxSize(const QFontMetrics& metrics) {
  const int size = std::max(kBoxSize, kBoxSize * metrics.height() / kDesignFontHeight);
  return size | 1;  // odd, so that the sign has a middle
}

void ExpandBox(QPainter& painter, const QPoint& centre, int size, bool open,
               const QPalette& palette) {
  const QRect box(centre.x() - size / 2, centre.y() - size / 2, size, size);
  const int inset = std::max(2, size / 4);
  painter.fillRect(box, palette.color(QPalette::Base));
  painter.setPen(kBoxColour);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setPen(palette.color(QPalette::Text));
  painter.drawLine(box.left() + inset, centre.y(), box.right() - inset, centre.y());
  if (!open) painter.drawLine(centre.x(), box.top() + inset, centre.x(), box.bottom() - inset);
}

}  // namespace

BranchLineStyle::BranchLineStyle(QObject* parent) : QProxyStyle() { setParent(parent); }

void BranchLineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
  if (element != PE_IndicatorBranch) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const QRect& cell = option->rect;
  const QPoint centre = cell.center();
  const QStyle::State state = option->state;
  painter->save();
  if (state & State_Item) {
    const int top = IsFirstTopLevel(widget, cell) ? centre.y() : cell.top();
    const int bottom = (state & State_Sibling) ? cell.bottom() : centre.y();
    DottedLine(*painter, QRect(centre.x(), top, 1, bottom - top + 1));
    DottedLine(*painter, QRect(centre.x(), centre.y(), cell.right() - centre.x() + 1, 1));
  } else if (state & State_Sibling) {
    DottedLine(*painter, QRect(centre.x(), cell.top(), 1, cell.height()));
  }
  if (state & State_Children) {
    ExpandBox(*painter, centre, BoxSize(option->fontMetrics), state & State_Open, option->palette);
  }
  painter->restore();
}

}  // namespace vantory
