// A file opened for reading, with what the system knows of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/system_error.h"

namespace platform {

enum class FileKind { kRegular, kFolder, kPipe, kOther };

// Tells one file from another whatever its path: the same identity means the
// same file, also under another name; a file replaced under its path gets a
// new one.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
  FileKind kind = FileKind::kOther;
  std::uint64_t size = 0;
  FileIdentity identity;
};

class File {
 public:
  // Opens a file for reading; a pipe opens without waiting for a writer. The
  // path is UTF-8. On failure the file is not open and error says why.
  static File Open(std::string_view utf8_path, SystemError& error);

  File() noexcept = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const noexcept { return handle_ != kClosed; }
  std::optional<FileStatus> Status(SystemError& error) const;
  // Reads up to size bytes at the current position: the count read, 0 at the
  // end, -1 on a failure (then error says why).
  std::ptrdiff_t Read(char* buffer, std::size_t size, SystemError& error);

  // The system's handle (a file descriptor or a HANDLE), for the mapping.
  std::intptr_t NativeHandle() const noexcept { return handle_; }

 private:
  static constexpr std::intptr_t kClosed = -1;
  explicit File(std::intptr_t handle) noexcept : handle_(handle) {}
  void Close() noexcept;

  std::intptr_t handle_ = kClosed;
};

// The identity of the file at a path, or nothing when it cannot be opened.
std::optional<FileIdentity> IdentityOf(std::string_view utf8_path);

}  // namespace platform
