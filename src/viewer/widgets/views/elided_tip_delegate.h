// Shows an item's text as a tool tip when the view cuts it off, in rows a tip can show.
// A cell measures and draws at most the first kMaxShownChars characters of its
// text, more than any screen can show in a row, so a string of megabytes is
// elided at once instead of measured in full at every paint.
#pragma once

#include <QStyledItemDelegate>

namespace vantory {

class ElidedTipDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  static constexpr qsizetype kMaxShownChars = 2048;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace vantory
