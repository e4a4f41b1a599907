// The first key in a tree or list without a selection selects its current item,
// which is the first item when the focus arrives with none current. Without it
// the view makes the first item current unseen, and the first Down skips it.
#pragma once

#include <QObject>

class QAbstractItemView;

namespace vantory {

class KeyboardStart final : public QObject {
  Q_OBJECT

 public:
  // Watches view, which owns this object.
  explicit KeyboardStart(QAbstractItemView& view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool SelectCurrent();

  QAbstractItemView& view_;
};

}  // namespace vantory
