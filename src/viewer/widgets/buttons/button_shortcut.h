// Keyboard shortcuts for the flat buttons, which take no focus themselves.
#pragma once

#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QWidget;

namespace vantory {

// Clicks button when one of keys is pressed anywhere in window; the first of
// the keys is shown in the button's tool tip, as "Caption (Ctrl+Shift+V)".
void GiveShortcut(QAbstractButton& button, const QList<QKeySequence>& keys, QWidget& window);

}  // namespace vantory
