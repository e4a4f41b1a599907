// Text crossing between Qt (UTF-16) and the JSON library (bytes in the active code page).
#include "text/text_conversion.h"

#include <ujson/code_page.h>

namespace vantory {
namespace {

bool Utf8Active() noexcept { return ujson::ActiveCodePage() == ujson::CodePage::kUtf8; }

std::u16string_view Utf16View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The text with every CR that starts a CR LF left out.
std::string WithoutCarriageReturns(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t cr = text.find("\r\n"); cr != std::string_view::npos;
       cr = text.find("\r\n", cr + 2)) {
    result.append(text, from, cr - from);
    from = cr + 1;
  }
  result.append(text, from);
  return result;
}

// Whether the text holds the 3-byte form of a surrogate half (ED A0..BF
// 80..BF), which the library keeps for a lone \uD800 escape.
bool HoldsSurrogateForm(std::string_view text) noexcept {
  for (std::size_t at = text.find('\xED'); at != std::string_view::npos;
       at = text.find('\xED', at + 1)) {
    if (at + 2 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xE0) == 0xA0 &&
        (static_cast<unsigned char>(text[at + 2]) & 0xC0) == 0x80) {
      return true;
    }
  }
  return false;
}

}  // namespace

QString FromDocumentText(std::string_view text) {
  // Qt shows a surrogate form as three U+FFFD; the panes count it as one
  // character, as the library's own decoder reads it.
  if (Utf8Active() && !HoldsSurrogateForm(text)) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  return QString::fromStdU16String(ujson::DecodeToUtf16(text));
}

std::string ToDocumentText(const QString& text) {
  if (Utf8Active()) return text.toStdString();
  return ujson::EncodeFromUtf16(Utf16View(text));
}

QByteArray DocumentBytes(const QString& text) {
  if (Utf8Active()) return text.toUtf8();
  const std::string bytes = ujson::EncodeFromUtf16(Utf16View(text));
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString EditorTextFromDocument(std::string_view text) {
  if (text.find('\r') == std::string_view::npos) return FromDocumentText(text);
  return FromDocumentText(WithoutCarriageReturns(text));
}

}  // namespace vantory
