// Shows an item's text as a tool tip when the view cuts it off, in rows a tip can show.
#include "views/elided_tip_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

#include "app/error_guard.h"
#include "text/tip_text.h"

namespace vantory {

bool ElidedTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  Guarded([&] {
    const QRect shown = view->visualRect(index).intersected(view->viewport()->rect());
    const QString text = index.data(Qt::DisplayRole).toString();
    // A row shows only the first line of a text that has several.
    const bool cut =
        sizeHint(option, index).width() > shown.width() || text.contains(QLatin1Char('\n'));
    if (index.isValid() && cut) {
      QToolTip::showText(event->globalPos(), TipText(text), view);
    } else {
      QToolTip::hideText();
    }
  });
  return true;
}

void ElidedTipDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (option->text.size() > kMaxShownChars) {
    option->text.truncate(kMaxShownChars);
    option->text += QChar(0x2026);  // …
  }
}

}  // namespace vantory
