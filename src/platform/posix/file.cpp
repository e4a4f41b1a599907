// Files on POSIX systems: descriptors, fstat and read.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace platform {
namespace {

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISFIFO(mode)) return FileKind::kPipe;
  return FileKind::kOther;
}

}  // namespace

File File::Open(std::string_view utf8_path, SystemError& error) {
  const std::string path(utf8_path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = ErrorFromErrno(errno);
    return File();
  }
  return File(fd);
}

File::~File() { Close(); }

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, kClosed);
  }
  return *this;
}

void File::Close() noexcept {
  if (IsOpen()) ::close(static_cast<int>(handle_));
  handle_ = kClosed;
}

std::optional<FileStatus> File::Status(SystemError& error) const {
  struct stat info {};
  if (::fstat(static_cast<int>(handle_), &info) != 0) {
    error = ErrorFromErrno(errno);
    return std::nullopt;
  }
  return FileStatus{
      KindOf(info.st_mode),
      static_cast<std::uint64_t>(info.st_size),
      {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}};
}

std::ptrdiff_t File::Read(char* buffer, std::size_t size, SystemError& error) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    error = ErrorFromErrno(errno);
    return -1;
  }
}

std::optional<FileIdentity> IdentityOf(std::string_view utf8_path) {
  SystemError error;
  const File file = File::Open(utf8_path, error);
  if (!file.IsOpen()) return std::nullopt;
  const std::optional<FileStatus> status = file.Status(error);
  if (!status) return std::nullopt;
  return status->identity;
}

}  // namespace platform
