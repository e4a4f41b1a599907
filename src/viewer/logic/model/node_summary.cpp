#include "model/node_summary.h"

#include <ujson/children.h>

#include <QStringList>
#include <array>
#include <cmath>

namespace vantory {

using ujson::TZAbstractObject;
using ujson::ValueKind;

QString KindName(const TZAbstractObject* value) {
  if (value == nullptr) return QStringLiteral("null");
  if (value->AsObject() != nullptr) return QStringLiteral("object");
  if (value->AsArray() != nullptr) return QStringLiteral("array");
  switch (value->Kind()) {
    case ValueKind::kString:
      return QStringLiteral("string");
    case ValueKind::kInteger:
    case ValueKind::kDouble:
      return QStringLiteral("number");
    case ValueKind::kBoolean:
      return QStringLiteral("boolean");
    default:
      return QStringLiteral("null");
  }
}

QString CountDecoration(const TZAbstractObject* value) {
  if (value == nullptr) return {};
  const QString count = QString::number(ujson::ChildCount(*value));
  if (value->AsObject() != nullptr) return u'{' + count + u'}';
  if (value->AsArray() != nullptr) return u'[' + count + u']';
  return {};
}

QString CountText(const TZAbstractObject* value) {
  if (value == nullptr) return {};
  const int32_t count = ujson::ChildCount(*value);
  const QString number = QString::number(count);
  if (value->AsObject() != nullptr)
    return number + (count == 1 ? QStringLiteral(" member") : QStringLiteral(" members"));
  if (value->AsArray() != nullptr)
    return number + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
  return {};
}

QString ByteSizeText(std::size_t bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  static const std::array<QString, 4> units{QStringLiteral("KB"), QStringLiteral("MB"),
                                            QStringLiteral("GB"), QStringLiteral("TB")};
  double amount = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // Round first, so that 1023.96 KB reads "1.0 MB" and not "1024.0 KB".
  while (std::round(amount * 10) / 10 >= 1024 && unit + 1 < units.size()) {
    amount /= 1024;
    ++unit;
  }
  return QString::number(amount, 'f', 1) + u' ' + units[unit];
}

QString SummaryText(const TZAbstractObject* value, std::optional<std::size_t> bytes) {
  QStringList parts{KindName(value)};
  if (const QString count = CountText(value); !count.isEmpty()) parts << count;
  if (bytes) parts << ByteSizeText(*bytes);
  return parts.join(QStringLiteral(" \u00B7 "));
}

}  // namespace vantory
