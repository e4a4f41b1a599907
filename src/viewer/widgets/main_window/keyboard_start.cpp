// The first key in a tree or list without a selection selects its current item.
#include "main_window/keyboard_start.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace vantory {
namespace {

bool MovesTheCursor(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    default:
      return false;
  }
}

}  // namespace

KeyboardStart::KeyboardStart(QAbstractItemView& view) : QObject(&view), view_(view) {
  view.installEventFilter(this);
}

bool KeyboardStart::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &view_ && event->type() == QEvent::KeyPress &&
      MovesTheCursor(*static_cast<QKeyEvent*>(event))) {
    if (SelectCurrent()) return true;
  }
  return QObject::eventFilter(watched, event);
}

bool KeyboardStart::SelectCurrent() {
  QItemSelectionModel* selection = view_.selectionModel();
  if (selection == nullptr || selection->hasSelection() || view_.model() == nullptr ||
      view_.model()->rowCount(view_.rootIndex()) == 0) {
    return false;
  }
  QModelIndex current = view_.currentIndex();
  if (!current.isValid()) current = view_.model()->index(0, 0, view_.rootIndex());
  view_.setCurrentIndex(current);
  view_.scrollTo(current);
  return true;
}

}  // namespace vantory
