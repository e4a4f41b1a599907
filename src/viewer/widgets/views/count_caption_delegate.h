// Item texts (the tree's captions, the list's "<Object>" and "<Array>"), each
// followed in a muted colour by the count the model gives in kCountRole
// ("[100]", "{12}"), which is drawn beside the text and never part of it.
#pragma once

#include "views/elided_tip_delegate.h"

namespace vantory {

class CountCaptionDelegate final : public ElidedTipDelegate {
  Q_OBJECT

 public:
  using ElidedTipDelegate::ElidedTipDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // The room between a caption and its count.
  static constexpr int kGap = 6;
};

}  // namespace vantory
