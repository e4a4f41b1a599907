// Reading a document's bytes from a file or a stream, with the failures a user can meet.
#include "logic/document_file.h"

#include <ujson/code_page.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "logic/text_conversion.h"

namespace vantory {
namespace {

// The bytes stay empty and the reason is set. A non-empty reason is what marks a failure.
DocumentBytesResult Failure(const QString& reason) { return {{}, reason}; }

// Turns the errno values a user is likely to meet into plain sentences. Any other value falls back
// to the system's own text, with a full stop added.
QString SystemReason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("The file does not exist.");
    case EACCES:
    case EPERM:
      return QStringLiteral("Permission denied.");
    case EISDIR:
      return QStringLiteral("It is a folder, not a file.");
    case ENOMEM:
      return QStringLiteral("The file is too large for the memory available.");
    default:
      return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
  }
}

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  // Takes ownership of fd. A negative value, from a failed open, is never closed.
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const noexcept { return fd_; }

 private:
  int fd_;
};

// An empty reason means a regular file, which the caller tests with isEmpty. A pipe gets its own
// hint, which points the user to standard input.
QString KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("It is a folder, not a file.");
  if (S_ISFIFO(mode))
    return QStringLiteral("It is a pipe, not a file; use \"vantory -\" for standard input.");
  if (!S_ISREG(mode)) return QStringLiteral("It is not a regular file.");
  return {};
}

// Reads until the end or until size bytes are in; false on a read error.
bool ReadInto(int fd, std::string& bytes, std::size_t size, int& error) {
  // An interrupted read is retried. A zero-byte read ends the loop early, and resize drops the
  // unread tail, so the caller sees the file came up short.
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, bytes.data() + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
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

// kNone and kUtf8 fall to the default: UTF-8.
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

// JSON text never holds a raw NUL; one near the start means a binary file (the
// same test as git's). Later NULs are left to the parser, which names their place.
bool LooksBinary(std::string_view bytes) {
  // Only the first 8000 bytes are searched, so the test costs the same for a file of any size.
  constexpr std::size_t kLookedAt = 8000;
  return bytes.substr(0, kLookedAt).find('\0') != std::string_view::npos;
}

}  // namespace

// A UTF-8 mark under the UTF-8 code page is simply cut off. Every other mark, including UTF-8
// under another code page, is decoded and converted to the document's text.
DocumentBytesResult DecodeDocumentBytes(std::string bytes) {
  if (bytes.empty()) return Failure(QStringLiteral("The file is empty."));
  const Mark mark = ByteOrderMark(bytes);
  if (mark == Mark::kUtf8 && ujson::ActiveCodePage() == ujson::CodePage::kUtf8) {
    bytes.erase(0, 3);
  } else if (mark != Mark::kNone) {
    // ConvertInitialBom keeps the mark as U+FEFF in the text instead of dropping it silently, and
    // the next step removes that character.
    QStringDecoder decoder(EncodingOf(mark), QStringDecoder::Flag::ConvertInitialBom);
    QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!text.isEmpty() && text.front() == QChar(0xFEFF)) text.remove(0, 1);
    std::string().swap(bytes);
    bytes = ToDocumentText(text);
  }
  // This test comes after decoding, because a UTF-16 or UTF-32 text is full of zero bytes before
  // it is converted and would look binary.
  if (LooksBinary(bytes)) {
    return Failure(
        QStringLiteral("It is a binary file, not JSON text: it has NUL bytes before any JSON."));
  }
  return {std::move(bytes), {}};
}

DocumentBytesResult ReadDocumentFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK keeps open from waiting for a writer when the path is a pipe; KindReason then
  // rejects it. O_CLOEXEC keeps the descriptor out of any child process.
  FileDescriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) return Failure(SystemReason(errno));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return Failure(SystemReason(errno));
  if (const QString reason = KindReason(info.st_mode); !reason.isEmpty()) return Failure(reason);
  // The size read here sets how much is read. A file that grows meanwhile is read only up to this
  // size.
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) return Failure(QStringLiteral("The file is empty."));
  if (size > kMaxDocumentBytes) {
    return Failure(QStringLiteral("The file is too large: at most 2147483645 bytes can be read."));
  }
  return ReadDocumentDescriptor(file.Get(), size);
}

// Allocates the whole size first, so a lack of memory is reported before any reading starts.
DocumentBytesResult ReadDocumentDescriptor(int fd, std::size_t size) {
  std::string bytes;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return Failure(QStringLiteral("The file is too large for the memory available."));
  }
  int error = 0;
  if (!ReadInto(fd, bytes, size, error)) return Failure(SystemReason(error));
  // The read reached the end before size bytes came in.
  if (bytes.size() < size) {
    return Failure(QStringLiteral("The file became shorter while it was read; try again."));
  }
  return DecodeDocumentBytes(std::move(bytes));
}

DocumentBytesResult ReadDocumentStream(std::FILE* stream) {
  std::string bytes;
  // The stream's size is unknown, so it is read in 64 KiB chunks until a short read.
  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, stream);
    // The limit is checked before the append, so the string never holds more than
    // kMaxDocumentBytes.
    if (bytes.size() + got > kMaxDocumentBytes) {
      return Failure(
          QStringLiteral("The input is too large: at most 2147483645 bytes can be read."));
    }
    bytes.append(chunk, got);
    // A short chunk means end of input or an error; ferror below tells which.
    if (got < sizeof chunk) break;
  }
  // The input is judged empty only after a clean end, so a read error is reported as an error, not
  // as an empty input.
  if (std::ferror(stream)) return Failure(SystemReason(errno));
  if (bytes.empty()) return Failure(QStringLiteral("The input is empty."));
  return DecodeDocumentBytes(std::move(bytes));
}

}  // namespace vantory
