// The bytes a copy from the text pane puts on the clipboard.
#include "copy/clipboard_bytes.h"

#include <ujson/code_page.h>
#include <ujson/text_output.h>

#include <QMimeData>
#include <QString>
#include <cstring>
#include <utility>

#include "text/text_conversion.h"

namespace vantory {
namespace {

// Below this a buffer grows as text comes: mapping it ahead gains nothing.
constexpr std::size_t kMapAheadBytes = std::size_t{4} << 20;
// Room left over after the text that is worth giving back.
constexpr qsizetype kSpareToGiveBack = qsizetype{1} << 20;

}  // namespace

void ClipboardBytes::Reserve(std::size_t bytes) {
  const qsizetype room = bytes_.size() + static_cast<qsizetype>(bytes) + 1;
  if (bytes == 0 || room <= bytes_.capacity()) return;
  prefault_.Stop();
  bytes_.reserve(room);
  if (bytes < kMapAheadBytes) return;
  prefault_.Start(bytes_.data(), static_cast<std::size_t>(bytes_.size()),
                  static_cast<std::size_t>(bytes_.capacity()));
}

void ClipboardBytes::Append(std::string_view chunk) {
  if (chunk.empty()) return;
  if (ujson::ActiveCodePage() == ujson::CodePage::kUtf8) {
    AppendUtf8(chunk);
    return;
  }
  const QByteArray utf8 = FromDocumentText(chunk).toUtf8();
  AppendUtf8({utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

// Grows the buffer once a chunk and copies the runs between the CRs that
// start a CR LF into it.
void ClipboardBytes::AppendUtf8(std::string_view utf8) {
  const qsizetype start = bytes_.size();
  const qsizetype grown = start + static_cast<qsizetype>(utf8.size()) + 1;
  // Growing moves the buffer: the mapping ahead stops first.
  if (grown > bytes_.capacity()) {
    prefault_.Stop();
  } else {
    prefault_.Reach(static_cast<std::size_t>(grown) + 1);  // and the terminating null
  }
  bytes_.resize(grown);
  char* out = bytes_.data() + start;
  if (held_cr_ && utf8.front() != '\n') *out++ = '\r';
  held_cr_ = false;
  const char* from = utf8.data();
  const char* const end = from + utf8.size();
  while (from < end) {
    const auto* cr =
        static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
    const char* run_end = cr == nullptr ? end : cr;
    std::memcpy(out, from, static_cast<std::size_t>(run_end - from));
    out += run_end - from;
    if (cr == nullptr) break;
    if (cr + 1 == end) {
      held_cr_ = true;  // the LF may start the next chunk
    } else if (cr[1] != '\n') {
      *out++ = '\r';
    }
    from = cr + 1;
  }
  bytes_.truncate(out - bytes_.constData());
}

QMimeData* Utf8TextMimeData(const QByteArray& utf8) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain;charset=utf-8"), utf8);
  data->setData(QStringLiteral("text/plain"), utf8);
  return data;
}

QByteArray ClipboardBytes::FromDocument(std::string_view text) {
  ClipboardBytes bytes;
  bytes.Append(text);
  return bytes.TakeBytes();
}

QByteArray ClipboardBytes::Written(const std::function<bool(const Sink&)>& write,
                                   std::size_t expected_bytes) {
  ClipboardBytes bytes;
  bytes.Reserve(expected_bytes);
  write([&bytes](std::string_view piece) {
    bytes.Append(piece);
    return true;
  });
  return bytes.TakeBytes();
}

QByteArray ClipboardBytes::CompactJson(const ujson::TZAbstractObject* value) {
  return Written([value](const Sink& sink) { return ujson::WriteCompactText(value, sink); });
}

QByteArray ClipboardBytes::UpTo(qint64 limit, const std::function<bool(const Sink&)>& write) {
  ClipboardBytes bytes;
  write([&bytes, limit](std::string_view chunk) {
    for (std::size_t at = 0; at < chunk.size(); at += kPieceBytes) {
      bytes.Append(chunk.substr(at, kPieceBytes));
      if (bytes.Size() > limit) return false;
    }
    return true;
  });
  return bytes.TakeBytes();
}

QByteArray ClipboardBytes::TakeBytes() {
  prefault_.Stop();
  if (held_cr_) bytes_.append('\r');
  held_cr_ = false;
  // A text shorter than reserved for (blanks dropped) does not keep the rest
  // of its memory on the clipboard.
  if (bytes_.capacity() - bytes_.size() > kSpareToGiveBack) bytes_.squeeze();
  return std::exchange(bytes_, QByteArray());
}

QMimeData* ClipboardBytes::TakeMimeData() { return Utf8TextMimeData(TakeBytes()); }

}  // namespace vantory
