#include "model/node_summary.h"

#include <ujson/children.h>

#include <QStringList>
#include <array>
#include <cmath>

namespace vantory {

using ujson::TZAbstractObject;
using ujson::ValueKind;

namespace {

QString KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::kObject:
      return QStringLiteral("object");
    case ValueKind::kArray:
      return QStringLiteral("array");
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

ValueKind KindOf(const TZAbstractObject* value) {
  return value == nullptr ? ValueKind::kNull : value->Kind();
}

std::size_t CountOf(const TZAbstractObject* value) {
  return value == nullptr ? 0 : static_cast<std::size_t>(ujson::ChildCount(*value));
}

QString SummaryText(const QString& kind, const QString& count, std::optional<std::size_t> bytes) {
  QStringList parts{kind};
  if (!count.isEmpty()) parts << count;
  if (bytes) parts << ByteSizeText(*bytes);
  return parts.join(QStringLiteral(" \u00B7 "));
}

}  // namespace

QString KindName(const TZAbstractObject* value) { return KindName(KindOf(value)); }

QString CountDecoration(const TZAbstractObject* value) {
  return CountDecoration(KindOf(value), CountOf(value));
}

QString CountText(const TZAbstractObject* value) {
  return CountText(KindOf(value), CountOf(value));
}

QString KindName(const ShownDocument& document, ValueHandle value) {
  return KindName(document.Kind(value));
}

QString CountDecoration(const ShownDocument& document, ValueHandle value) {
  return CountDecoration(document.Kind(value), document.Count(value));
}

QString CountText(const ShownDocument& document, ValueHandle value) {
  return CountText(document.Kind(value), document.Count(value));
}

QString CountDecoration(ValueKind kind, std::size_t count) {
  if (kind == ValueKind::kObject) return u'{' + QString::number(count) + u'}';
  if (kind == ValueKind::kArray) return u'[' + QString::number(count) + u']';
  return {};
}

QString CountText(ValueKind kind, std::size_t count) {
  const QString number = QString::number(count);
  if (kind == ValueKind::kObject)
    return number + (count == 1 ? QStringLiteral(" member") : QStringLiteral(" members"));
  if (kind == ValueKind::kArray)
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
  return SummaryText(KindName(value), CountText(value), bytes);
}

QString SummaryText(const ShownDocument& document, ValueHandle value,
                    std::optional<std::size_t> bytes) {
  const ValueKind kind = document.Kind(value);
  return SummaryText(KindName(kind), CountText(kind, document.Count(value)), bytes);
}

}  // namespace vantory
