// Reading a document's bytes from a file or a stream, with the failures a user can meet.
#include "load/document_file.h"

#include <ujson/code_page.h>

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "load/file_reasons.h"
#include "text/text_conversion.h"

namespace vantory {
namespace {

DocumentBytesResult Failure(const QString& reason) { return {{}, reason}; }

// Reads until the end or until size bytes are in; false on a read error.
bool ReadInto(platform::File& file, std::string& bytes, std::size_t size,
              platform::SystemError& error) {
  std::size_t done = 0;
  while (done < size) {
    const std::ptrdiff_t got = file.Read(bytes.data() + done, size - done, error);
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

enum class Mark { kNone, kUtf8, kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be };

Mark ByteOrderMark(std::string_view bytes) {
  using namespace std::string_view_literals;
  // UTF-32 LE starts like UTF-16 LE, so it is tested first.
  if (StartsWith(bytes, "\xFF\xFE\0\0"sv)) return Mark::kUtf32Le;
  if (StartsWith(bytes, "\0\0\xFE\xFF"sv)) return Mark::kUtf32Be;
  if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return Mark::kUtf8;
  if (StartsWith(bytes, "\xFF\xFE"sv)) return Mark::kUtf16Le;
  if (StartsWith(bytes, "\xFE\xFF"sv)) return Mark::kUtf16Be;
  return Mark::kNone;
}

QStringConverter::Encoding EncodingOf(Mark mark) {
  switch (mark) {
    case Mark::kUtf16Le:
      return QStringConverter::Utf16LE;
    case Mark::kUtf16Be:
      return QStringConverter::Utf16BE;
    case Mark::kUtf32Le:
      return QStringConverter::Utf32LE;
    case Mark::kUtf32Be:
      return QStringConverter::Utf32BE;
    default:
      return QStringConverter::Utf8;
  }
}

}  // namespace

DocumentBytesResult DecodeDocumentBytes(std::string bytes) {
  if (bytes.empty()) return Failure(QStringLiteral("The file is empty."));
  const Mark mark = ByteOrderMark(bytes);
  if (mark == Mark::kUtf8 && ujson::ActiveCodePage() == ujson::CodePage::kUtf8) {
    bytes.erase(0, 3);
  } else if (mark != Mark::kNone) {
    QStringDecoder decoder(EncodingOf(mark), QStringDecoder::Flag::ConvertInitialBom);
    QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!text.isEmpty() && text.front() == QChar(0xFEFF)) text.remove(0, 1);
    std::string().swap(bytes);
    bytes = ToDocumentText(text);
  }
  if (const QString reason = BinaryReason(bytes); !reason.isEmpty()) return Failure(reason);
  return {std::move(bytes), {}};
}

std::size_t PlainTextStart(std::string_view bytes) {
  switch (ByteOrderMark(bytes)) {
    case Mark::kNone:
      return 0;
    case Mark::kUtf8:
      return ujson::ActiveCodePage() == ujson::CodePage::kUtf8 ? 3 : std::string_view::npos;
    default:
      return std::string_view::npos;
  }
}

DocumentBytesResult ReadDocumentFile(const QString& path) {
  OpenedFile opened = OpenDocumentFile(path);
  if (!opened.failure.isEmpty()) return Failure(opened.failure);
  return ReadOpenFile(opened.file, opened.size);
}

DocumentBytesResult ReadOpenFile(platform::File& file, std::size_t size) {
  std::string bytes;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return Failure(TooLargeForMemoryReason());
  }
  platform::SystemError error;
  if (!ReadInto(file, bytes, size, error)) return Failure(SystemReason(error));
  if (bytes.size() < size) {
    return Failure(ShrunkReason());
  }
  return DecodeDocumentBytes(std::move(bytes));
}

DocumentBytesResult ReadDocumentStream(std::FILE* stream) {
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, stream);
    if (bytes.size() + got > kMaxDocumentBytes) {
      return Failure(
          QStringLiteral("The input is too large: at most 2147483645 bytes can be read."));
    }
    bytes.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(stream)) return Failure(SystemReason(platform::ErrorFromErrno(errno)));
  if (bytes.empty()) return Failure(QStringLiteral("The input is empty."));
  return DecodeDocumentBytes(std::move(bytes));
}

}  // namespace vantory
