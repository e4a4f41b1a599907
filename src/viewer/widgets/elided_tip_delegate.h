// Shows an item's caption as a tool tip when the view cuts it off.
#pragma once

#include <QStyledItemDelegate>

namespace vantory {

class ElidedTipDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

}  // namespace vantory
