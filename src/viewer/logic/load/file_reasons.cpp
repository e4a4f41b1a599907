// Why a file cannot be shown.
#include "load/file_reasons.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "load/document_file.h"

namespace vantory {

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
      return TooLargeForMemoryReason();
    default:
      return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
  }
}

QString KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("It is a folder, not a file.");
  if (S_ISFIFO(mode))
    return QStringLiteral("It is a pipe, not a file; use \"vantory -\" for standard input.");
  if (!S_ISREG(mode)) return QStringLiteral("It is not a regular file.");
  return {};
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

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

OpenedFile OpenDocumentFile(const QString& path) {
  OpenedFile opened;
  const QByteArray name = QFile::encodeName(path);
  auto descriptor =
      std::make_unique<FileDescriptor>(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (descriptor->Get() < 0) {
    opened.failure = SystemReason(errno);
    return opened;
  }
  struct stat info {};
  if (::fstat(descriptor->Get(), &info) != 0) {
    opened.failure = SystemReason(errno);
    return opened;
  }
  opened.failure = KindReason(info.st_mode);
  if (opened.failure.isEmpty()) opened.failure = SizeReason(static_cast<std::size_t>(info.st_size));
  if (!opened.failure.isEmpty()) return opened;
  opened.size = static_cast<std::size_t>(info.st_size);
  opened.descriptor = std::move(descriptor);
  return opened;
}

}  // namespace vantory
