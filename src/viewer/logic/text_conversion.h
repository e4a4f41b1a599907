// Text crossing between Qt (UTF-16) and the JSON library (bytes in the active code page).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vantory {

// Library text as Qt text, byte for byte through the active code page.
QString FromDocumentText(std::string_view text);
// Qt text as library text in the active code page.
std::string ToDocumentText(const QString& text);

// Editor text (lines end in LF) as document text whose lines end in CR LF.
std::string DocumentTextFromEditor(const QString& editor_text);
// Document text for an editor: CR LF line ends become LF.
QString EditorTextFromDocument(std::string_view text);

}  // namespace vantory
