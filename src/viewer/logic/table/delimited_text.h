// Cells written as comma- or tab-separated text, quoted as RFC 4180 asks.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantory {

enum class Delimiter : char { kComma = ',', kTab = '\t' };

// Appends fields as one line ending in CR LF. A field holding the delimiter,
// a quotation mark or a line break is quoted, its quotation marks doubled.
void AppendDelimitedLine(QByteArray& out, const QStringList& fields, Delimiter delimiter);

}  // namespace vantory
