// The keys that move between nodes from the tree and the list.
#include "main_window/navigation/navigation_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "app/error_guard.h"

namespace vantory {

NavigationKeys::NavigationKeys(QAbstractItemView& tree, QAbstractItemView& list,
                               std::function<void()> to_parent, std::function<void()> open_row)
    : QObject(&tree),
      list_(list),
      to_parent_(std::move(to_parent)),
      open_row_(std::move(open_row)) {
  tree.installEventFilter(this);
  list.installEventFilter(this);
}

bool NavigationKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool to_parent = (key->key() == Qt::Key_Up && key->modifiers() == Qt::AltModifier) ||
                         (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier);
  if (to_parent) {
    Guarded(to_parent_);
    return true;
  }
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (watched == &list_ && enter && key->modifiers() == Qt::NoModifier) {
    Guarded(open_row_);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vantory
