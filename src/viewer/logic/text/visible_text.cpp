// Text as the panes display it, with invisible format characters escaped.
#include "text/visible_text.h"

#include <QChar>
#include <algorithm>

namespace vantory {
namespace {

bool IsFormat(char32_t code_point) {
  // Below U+00AD, the first format character, nothing is one: the common text is quick.
  return code_point >= 0xAD && QChar::category(code_point) == QChar::Other_Format;
}

void AppendEscape(QString& out, char16_t unit) {
  out += QLatin1String("\\u") +
         QString::number(static_cast<uint>(unit), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// The length of the code point at i: 2 for a surrogate pair, else 1.
qsizetype PointLength(const QString& text, qsizetype i) {
  return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

char32_t PointAt(const QString& text, qsizetype i, qsizetype length) {
  return length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

}  // namespace

QString VisibleText(const QString& text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
    return c.unicode() < 0xAD || (!c.isSurrogate() && !IsFormat(c.unicode()));
  });
  if (plain) return text;
  QString out;
  out.reserve(text.size() + 16);
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = PointLength(text, i);
    if (IsFormat(PointAt(text, i, length))) {
      for (qsizetype k = 0; k < length; ++k) AppendEscape(out, text[i + k].unicode());
    } else {
      out += text.mid(i, length);
    }
    i += length;
  }
  return out;
}

}  // namespace vantory
