// Whether a text holds a line too long to lay out word by word at once.
#include "text_pane/long_lines.h"

namespace vantory {

bool HasLineLongerThan(QStringView text, qsizetype limit) noexcept {
  qsizetype start = 0;
  while (start + limit < text.size()) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0) return true;  // the rest is one line, longer than limit
    if (end - start > limit) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace vantory
