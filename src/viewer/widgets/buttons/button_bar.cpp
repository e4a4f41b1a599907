// The raised button bars of both windows and their flat glyph buttons.
#include "buttons/button_bar.h"

#include "model/image_index.h"

#include <QFrame>
#include <QIcon>
#include <QToolButton>

#include "buttons/flat_glyph_button.h"

namespace vantory {

QFrame* MakeButtonBar(QWidget* parent) {
  auto* bar = new QFrame(parent);
  bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
  bar->setLineWidth(1);
  bar->setFixedHeight(kButtonBarHeight);
  bar->setFocusPolicy(Qt::NoFocus);
  return bar;
}

QToolButton* MakeFlatButton(QWidget* bar, const QString& caption, const QString& glyph_path,
                            const QRect& bounds) {
  auto* button = new FlatGlyphButton(bar);
  button->setText(caption);
  button->setIcon(PictureIcon(glyph_path));
  button->setIconSize(QSize(22, 22));
  button->setFocusPolicy(Qt::NoFocus);
  button->setAccessibleName(caption);
  button->setGeometry(bounds);
  return button;
}

}  // namespace vantory
