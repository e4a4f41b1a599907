// The keys that move between nodes from the tree and the list: Alt+Up and
// Backspace go to the parent node, Enter in the list opens the row's node.
#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;

namespace vantory {

class NavigationKeys final : public QObject {
  Q_OBJECT

 public:
  // Filters the keys of both views; it goes with tree.
  NavigationKeys(QAbstractItemView& tree, QAbstractItemView& list, std::function<void()> to_parent,
                 std::function<void()> open_row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractItemView& list_;
  std::function<void()> to_parent_;
  std::function<void()> open_row_;
};

}  // namespace vantory
