// The text of a clipboard or a drop as bytes, read without a QString on the way
// wherever the source offers UTF-8 bytes.
#pragma once

#include <QByteArray>
#include <string>

class QMimeData;

namespace vantory {

// data's text as UTF-8: its "text/plain;charset=utf-8" bytes, else its
// "text/plain" ones; empty when it holds no text.
QByteArray MimeUtf8Text(const QMimeData& data);

// Whether data offers text, as UTF-8 bytes or otherwise.
bool HasMimeText(const QMimeData& data);

// UTF-8 text as the library's bytes in the active code page.
std::string DocumentTextFromUtf8(const QByteArray& utf8);

}  // namespace vantory
