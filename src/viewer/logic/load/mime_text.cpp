// The text of a clipboard or a drop as bytes.
#include "load/mime_text.h"

#include <ujson/code_page.h>

#include <QMimeData>
#include <QStringList>

#include "text/text_conversion.h"

namespace vantory {
namespace {

const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString kPlainText = QStringLiteral("text/plain");

}  // namespace

QByteArray MimeUtf8Text(const QMimeData& data) {
  // A clipboard owned by another program answers every request through the
  // display server: ask only for what it offers, raw UTF-8 first. (X11 offers
  // its UTF8_STRING target as "text/plain", converted to a QString and back.)
  const QStringList formats = data.formats();
  for (const QString& format : {kUtf8Text, kPlainText}) {
    if (!formats.contains(format)) continue;
    QByteArray bytes = data.data(format);
    if (!bytes.isEmpty()) return bytes;
  }
  return {};
}

bool HasMimeText(const QMimeData& data) { return data.hasFormat(kUtf8Text) || data.hasText(); }

std::string DocumentTextFromUtf8(const QByteArray& utf8) {
  if (ujson::ActiveCodePage() == ujson::CodePage::kUtf8) {
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  }
  return ToDocumentText(QString::fromUtf8(utf8));
}

}  // namespace vantory
