// A flat button that shows its glyph and caption as one pair, centred.
#include "buttons/flat_glyph_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace vantory {

FlatGlyphButton::FlatGlyphButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QRect FlatGlyphButton::GlyphRect() const {
  const QSize glyph = iconSize();
  const int pair = glyph.width() + kGlyphGap + fontMetrics().horizontalAdvance(text());
  return {(width() - pair) / 2, (height() - glyph.height()) / 2, glyph.width(), glyph.height()};
}

void FlatGlyphButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  const bool raised =
      option.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On);
  if (raised && isEnabled()) painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);

  // A pressed button's content sinks by one pixel.
  const int shift = option.state & (QStyle::State_Sunken | QStyle::State_On) ? 1 : 0;
  const QRect glyph = GlyphRect().translated(shift, shift);
  icon().paint(&painter, glyph, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const int caption_left = glyph.right() + 1 + kGlyphGap;
  painter.drawItemText(QRect(caption_left, shift, width() - caption_left, height()),
                       Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(),
                       QPalette::ButtonText);
}

}  // namespace vantory
