// Cells written as comma- or tab-separated text, quoted as RFC 4180 asks.
#include "table/delimited_text.h"

namespace vantory {
namespace {

bool NeedsQuotes(const QString& field, QChar delimiter) {
  for (const QChar c : field) {
    if (c == delimiter || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
        c == QLatin1Char('\r')) {
      return true;
    }
  }
  return false;
}

void AppendField(QByteArray& out, const QString& field, QChar delimiter) {
  if (!NeedsQuotes(field, delimiter)) {
    out += field.toUtf8();
    return;
  }
  QString quoted = field;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  out += '"';
  out += quoted.toUtf8();
  out += '"';
}

}  // namespace

void AppendDelimitedLine(QByteArray& out, const QStringList& fields, Delimiter delimiter) {
  const QChar separator = QLatin1Char(static_cast<char>(delimiter));
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) out += static_cast<char>(delimiter);
    AppendField(out, fields[i], separator);
  }
  out += "\r\n";
}

}  // namespace vantory
