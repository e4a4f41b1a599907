// Text crossing between Qt (UTF-16) and the JSON library (bytes in the active code page).
#include "logic/text_conversion.h"

#include <code_page.h>

#include <algorithm>

namespace vantory {

QString FromDocumentText(std::string_view text) {
  return QString::fromStdU16String(ujson::DecodeToUtf16(text));
}

std::string ToDocumentText(const QString& text) {
  return ujson::EncodeFromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

std::string DocumentTextFromEditor(const QString& editor_text) {
  std::string text = ToDocumentText(editor_text);
  const auto line_feeds = std::count(text.begin(), text.end(), '\n');
  if (line_feeds == 0) return text;
  std::string expanded;
  expanded.reserve(text.size() + static_cast<size_t>(line_feeds));
  for (char c : text) {
    if (c == '\n') expanded.push_back('\r');
    expanded.push_back(c);
  }
  return expanded;
}

QString EditorTextFromDocument(std::string_view text) {
  QString result = FromDocumentText(text);
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return result;
}

}  // namespace vantory
