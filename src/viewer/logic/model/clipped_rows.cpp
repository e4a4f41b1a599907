// The note for a container whose rows the panes cut short.
#include "model/clipped_rows.h"

#include <QLocale>
#include <cstdint>
#include <limits>

namespace vantory {

QString ClippedRowsNote(std::size_t count) {
  constexpr auto kMostRows = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
  if (count <= kMostRows) return {};
  const QLocale locale;
  return QStringLiteral("Only the first %1 of its %2 members or items are shown.")
      .arg(locale.toString(static_cast<qulonglong>(kMostRows)),
           locale.toString(static_cast<qulonglong>(count)));
}

}  // namespace vantory
