// Keyboard shortcuts for the flat buttons, which take no focus themselves.
#include "buttons/button_shortcut.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

namespace vantory {

void GiveShortcut(QAbstractButton& button, const QList<QKeySequence>& keys, QWidget& window) {
  for (const QKeySequence& key : keys) {
    auto* shortcut = new QShortcut(key, &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &button, [&button] {
      if (button.isEnabled() && button.isVisible()) button.click();
    });
  }
  if (!keys.isEmpty()) {
    button.setToolTip(QStringLiteral("%1 (%2)").arg(
        button.text(), keys.front().toString(QKeySequence::NativeText)));
  }
}

}  // namespace vantory
