// Shows an item's text as a tool tip when the view cuts it off, in rows a tip can show.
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
