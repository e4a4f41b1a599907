// The window and text fonts, or their closest installed relatives.
#include "app/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace vantory {
namespace {

QFont FirstInstalled(const QStringList& families, QFontDatabase::SystemFont fallback,
                     int point_size) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family, Qt::CaseInsensitive)) return QFont(family, point_size);
  }
  QFont font = QFontDatabase::systemFont(fallback);
  font.setPointSize(point_size);
  return font;
}

}  // namespace

QFont WindowFont() {
  return FirstInstalled({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
                        QFontDatabase::GeneralFont, 8);
}

QFont TextFont() {
  return FirstInstalled({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono")},
                        QFontDatabase::FixedFont, 10);
}

}  // namespace vantory
