// Text crossing between Qt (UTF-16) and the JSON library (bytes in the active code page).
//
// UTF-8 goes through Qt's own converters, which are many times faster than the
// library's general ones; Windows-1252 goes through the library.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace vantory {

// Library text as Qt text, byte for byte through the active code page.
QString FromDocumentText(std::string_view text);
// Qt text as library text in the active code page.
std::string ToDocumentText(const QString& text);
// The same without a further copy, for the parser to read straight from.
QByteArray DocumentBytes(const QString& text);

// Document text for an editor: CR LF line ends become LF.
QString EditorTextFromDocument(std::string_view text);

}  // namespace vantory
