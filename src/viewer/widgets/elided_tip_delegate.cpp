// Shows an item's caption as a tool tip when the view cuts it off.
#include "widgets/elided_tip_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

#include "widgets/error_guard.h"

namespace vantory {

bool ElidedTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  Guarded([&] {
    const QRect shown = view->visualRect(index).intersected(view->viewport()->rect());
    const int needed = sizeHint(option, index).width();
    if (index.isValid() && needed > shown.width()) {
      QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
    } else {
      QToolTip::hideText();
    }
  });
  return true;
}

}  // namespace vantory
