// Item texts, each followed in a muted colour by its container's count.
#include "views/count_caption_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "model/count_role.h"

namespace vantory {
namespace {

QString CountOf(const QModelIndex& index) { return index.data(kCountRole).toString(); }

}  // namespace

void CountCaptionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  ElidedTipDelegate::paint(painter, option, index);
  const QString count = CountOf(index);
  if (count.isEmpty()) return;
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QWidget* widget = item.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget)
                         .adjusted(margin, 0, -margin, 0);
  const int caption = item.fontMetrics.horizontalAdvance(item.text);
  const int needed = caption + kGap + item.fontMetrics.horizontalAdvance(count);
  // A text cut short leaves no room for its count.
  if (needed > text.width()) return;
  const bool selected = item.state & QStyle::State_Selected;
  const QPalette::ColorGroup group =
      item.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  QColor muted =
      item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
  if (selected) muted.setAlphaF(0.7f);
  painter->save();
  painter->setFont(item.font);
  painter->setPen(muted);
  painter->drawText(text.adjusted(caption + kGap, 0, 0, 0),
                    static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), count);
  painter->restore();
}

QSize CountCaptionDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QSize size = ElidedTipDelegate::sizeHint(option, index);
  const QString count = CountOf(index);
  if (!count.isEmpty()) size.rwidth() += kGap + option.fontMetrics.horizontalAdvance(count);
  return size;
}

}  // namespace vantory
