// The main window's tool-bar buttons beside "Source".
#include "main_window/tool_bar_buttons.h"

#include <QAction>
#include <QEvent>
#include <QToolButton>
#include <QWidget>

#include "buttons/button_bar.h"
#include "model/image_index.h"

namespace vantory {
namespace {

QString GlyphPath(const QString& glyph, const QWidget& bar) {
  const bool dark = IsDarkPalette(bar.palette());
  return QStringLiteral(":/glyphs/%1%2.png").arg(glyph, dark ? QStringLiteral("-dark") : QString());
}

}  // namespace

ToolBarButtons::ToolBarButtons(QWidget& bar, int left)
    : QObject(&bar), bar_(bar), next_left_(left) {
  bar_.installEventFilter(this);
}

QToolButton* ToolBarButtons::Add(QAction& action, const QString& caption, const QString& glyph) {
  QToolButton* button =
      MakeFlatButton(&bar_, caption, GlyphPath(glyph, bar_), {next_left_, 5, kButtonWidth, 30});
  next_left_ += kButtonWidth + kButtonGap;
  const auto follow = [button, &action, caption] {
    button->setEnabled(action.isEnabled());
    const QString keys = action.shortcut().toString(QKeySequence::NativeText);
    button->setToolTip(keys.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, keys));
  };
  follow();
  connect(&action, &QAction::changed, button, follow);
  connect(button, &QToolButton::clicked, &action, &QAction::trigger);
  buttons_.push_back({button, glyph});
  return button;
}

void ToolBarButtons::UpdateGlyphs() {
  for (const Button& entry : buttons_) {
    entry.button->setIcon(PictureIcon(GlyphPath(entry.glyph, bar_)));
  }
}

bool ToolBarButtons::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &bar_ && event->type() == QEvent::PaletteChange) UpdateGlyphs();
  return QObject::eventFilter(watched, event);
}

}  // namespace vantory
