// The layout of one row of the text pane.
#include "text_pane/row_layout.h"

#include <QTextOption>

namespace vantory {

std::unique_ptr<QTextLayout> LayOutRow(const QString& text, const QFont& font,
                                       const QList<QTextLayout::FormatRange>& formats) {
  auto layout = std::make_unique<QTextLayout>(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (!formats.isEmpty()) layout->setFormats(formats);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid()) line.setPosition(QPointF(0, 0));
  layout->endLayout();
  return layout;
}

}  // namespace vantory
