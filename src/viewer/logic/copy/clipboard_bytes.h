// The bytes a copy from the text pane puts on the clipboard: UTF-8 with the
// platform's LF line ends, built once in one buffer.
#pragma once

#include <ujson/text_output.h>

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <string_view>

#include "copy/prefault_ahead.h"

class QMimeData;

namespace ujson {
class TZAbstractObject;
}  // namespace ujson

namespace vantory {

// The clipboard's data for UTF-8 text: the same bytes under text/plain and
// text/plain;charset=utf-8, shared rather than copied.
QMimeData* Utf8TextMimeData(const QByteArray& utf8);

class ClipboardBytes {
 public:
  // A whole document text at once.
  static QByteArray FromDocument(std::string_view text);
  using Sink = ujson::TextSink;
  // All that write hands its sink, written straight into the bytes in
  // pieces, never held whole in between. expected_bytes, when known, is
  // about how many (see Reserve).
  static QByteArray Written(const std::function<bool(const Sink&)>& write,
                            std::size_t expected_bytes = 0);
  // A value's compact JSON (null for none) so.
  static QByteArray CompactJson(const ujson::TZAbstractObject* value);
  // What write hands its sink, until the bytes pass limit: writing then
  // stops within a piece of kPieceBytes, so a large text is found out early.
  static QByteArray UpTo(qint64 limit, const std::function<bool(const Sink&)>& write);
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

  // Makes room for about bytes at once, rather than growing as text comes,
  // and maps a large buffer's pages ahead of the text on another thread:
  // fresh memory costs the writing half as much again. Room left over goes
  // back when the bytes are taken.
  void Reserve(std::size_t bytes);

  // Appends document text in the active code page; a CR LF becomes LF, also
  // when a chunk ends between the two.
  void Append(std::string_view chunk);
  qsizetype Size() const noexcept { return bytes_.size(); }
  // The bytes as plain text for the clipboard, shared by both of its formats
  // rather than copied.
  QMimeData* TakeMimeData();
  QByteArray TakeBytes();

 private:
  void AppendUtf8(std::string_view utf8);

  QByteArray bytes_;
  PrefaultAhead prefault_;  // after bytes_, so that it stops before they go
  bool held_cr_ = false;    // a CR that ended the last chunk
};

}  // namespace vantory
