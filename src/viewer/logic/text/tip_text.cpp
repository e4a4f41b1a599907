// A tool tip's text kept readable.
#include "text/tip_text.h"

#include <QStringList>

namespace vantory {

QString TipText(const QString& text) {
  QStringList rows;
  qsizetype start = 0;
  while (start <= text.size() && rows.size() < kTipMaxRows) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = text.size();
    const qsizetype length = std::min(end - start, kTipRowChars);
    rows.append(text.mid(start, length));
    start = length < end - start ? start + length : end + 1;
  }
  QString tip = rows.join(QLatin1Char('\n'));
  if (start <= text.size()) tip += QChar(0x2026);  // …
  return tip;
}

}  // namespace vantory
