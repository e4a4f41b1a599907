// Files on Windows: handles, GetFileInformationByHandle and ReadFile.
#include "platform/file.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "win32_error.h"

namespace platform {
namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileKind KindOf(HANDLE handle, DWORD attributes) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::kFolder : FileKind::kRegular;
    case FILE_TYPE_PIPE:
      return FileKind::kPipe;
    default:
      return FileKind::kOther;
  }
}

}  // namespace

File File::Open(std::string_view utf8_path, SystemError& error) {
  const std::wstring path = WidePath(utf8_path);
  // Others may go on writing, renaming and deleting it while it is open, as on POSIX.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // A folder cannot be opened as a file: the system says access is denied.
    error = code == ERROR_ACCESS_DENIED && IsFolder(path) ? SystemError{ErrorKind::kIsFolder, {}}
                                                          : ErrorFromWin32(code);
    return File();
  }
  return File(reinterpret_cast<std::intptr_t>(handle));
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
  if (IsOpen()) ::CloseHandle(HandleOf(handle_));
  handle_ = kClosed;
}

std::optional<FileStatus> File::Status(SystemError& error) const {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(HandleOf(handle_), &info)) {
    if (::GetFileType(HandleOf(handle_)) == FILE_TYPE_PIPE)
      return FileStatus{FileKind::kPipe, 0, {}};
    error = ErrorFromWin32(::GetLastError());
    return std::nullopt;
  }
  const auto high_low = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  return FileStatus{KindOf(HandleOf(handle_), info.dwFileAttributes),
                    high_low(info.nFileSizeHigh, info.nFileSizeLow),
                    {info.dwVolumeSerialNumber, high_low(info.nFileIndexHigh, info.nFileIndexLow)}};
}

std::ptrdiff_t File::Read(char* buffer, std::size_t size, SystemError& error) {
  // ReadFile counts in 32 bits; a short read is answered as one.
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
  DWORD got = 0;
  if (!::ReadFile(HandleOf(handle_), buffer, wanted, &got, nullptr)) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
    error = ErrorFromWin32(code);
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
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
