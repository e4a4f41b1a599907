// The bytes a copy from the text pane puts on the clipboard.
#include "logic/clipboard_bytes.h"

#include <ujson/code_page.h>

#include <QMimeData>
#include <QString>
#include <utility>

#include "logic/text_conversion.h"

namespace vantory {

void ClipboardBytes::Append(std::string_view chunk) {
  if (chunk.empty()) return;
  if (ujson::ActiveCodePage() == ujson::CodePage::kUtf8) {
    AppendUtf8(chunk);
    return;
  }
  const QByteArray utf8 = FromDocumentText(chunk).toUtf8();
  AppendUtf8({utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

void ClipboardBytes::AppendUtf8(std::string_view utf8) {
  if (held_cr_) {
    held_cr_ = false;
    if (utf8.front() != '\n') bytes_.append('\r');
  }
  std::size_t from = 0;
  for (std::size_t cr = utf8.find('\r'); cr != std::string_view::npos;
       cr = utf8.find('\r', cr + 1)) {
    if (cr + 1 == utf8.size()) {
      bytes_.append(utf8.data() + from, static_cast<qsizetype>(cr - from));
      held_cr_ = true;
      return;
    }
    if (utf8[cr + 1] != '\n') continue;
    bytes_.append(utf8.data() + from, static_cast<qsizetype>(cr - from));
    from = cr + 1;
  }
  bytes_.append(utf8.data() + from, static_cast<qsizetype>(utf8.size() - from));
}

QMimeData* ClipboardBytes::TakeMimeData() {
  if (held_cr_) bytes_.append('\r');
  held_cr_ = false;
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes_);
  data->setData(QStringLiteral("text/plain"), std::exchange(bytes_, QByteArray()));
  return data;
}

}  // namespace vantory
