// Why a file cannot be shown.
#include "load/file_reasons.h"

#include <QFile>

#include "load/document_file.h"

namespace vantory {

QString SystemReason(const platform::SystemError& error) {
  switch (error.kind) {
    case platform::ErrorKind::kNotFound:
      return QStringLiteral("The file does not exist.");
    case platform::ErrorKind::kAccessDenied:
      return QStringLiteral("Permission denied.");
    case platform::ErrorKind::kIsFolder:
      return QStringLiteral("It is a folder, not a file.");
    case platform::ErrorKind::kOutOfMemory:
      return TooLargeForMemoryReason();
    case platform::ErrorKind::kOther:
      break;
  }
  return QString::fromLocal8Bit(error.message) + QLatin1Char('.');
}

QString KindReason(platform::FileKind kind) {
  switch (kind) {
    case platform::FileKind::kRegular:
      return {};
    case platform::FileKind::kFolder:
      return QStringLiteral("It is a folder, not a file.");
    case platform::FileKind::kPipe:
      return QStringLiteral("It is a pipe, not a file; use \"vantory -\" for standard input.");
    case platform::FileKind::kOther:
      break;
  }
  return QStringLiteral("It is not a regular file.");
}

QString SizeReason(std::size_t size) {
  if (size == 0) return QStringLiteral("The file is empty.");
  if (size > kMaxDocumentBytes) {
    return QStringLiteral("The file is too large: at most 2147483645 bytes can be read.");
  }
  return {};
}

// JSON text never holds a raw NUL; one near the start means a binary file (the
// same test as git's). Later NULs are left to the parser, which names their place.
QString BinaryReason(std::string_view bytes) {
  constexpr std::size_t kLookedAt = 8000;
  if (bytes.substr(0, kLookedAt).find('\0') == std::string_view::npos) return {};
  return QStringLiteral("It is a binary file, not JSON text: it has NUL bytes before any JSON.");
}

QString ShrunkReason() {
  return QStringLiteral("The file became shorter while it was read; try again.");
}

QString TooLargeForMemoryReason() {
  return QStringLiteral("The file is too large for the memory available.");
}

OpenedFile OpenDocumentFile(const QString& path, std::size_t max_bytes) {
  OpenedFile opened;
  platform::SystemError error;
  platform::File file = platform::File::Open(path.toStdString(), error);
  if (!file.IsOpen()) {
    opened.failure = SystemReason(error);
    return opened;
  }
  const std::optional<platform::FileStatus> status = file.Status(error);
  if (!status) {
    opened.failure = SystemReason(error);
    return opened;
  }
  opened.failure = KindReason(status->kind);
  const auto size = static_cast<std::size_t>(status->size);
  if (opened.failure.isEmpty() && (size == 0 || size > max_bytes))
    opened.failure = SizeReason(size);
  if (!opened.failure.isEmpty()) return opened;
  opened.size = static_cast<std::size_t>(status->size);
  opened.file = std::move(file);
  return opened;
}

}  // namespace vantory
