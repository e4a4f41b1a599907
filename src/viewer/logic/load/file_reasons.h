// Why a file cannot be shown: the reasons every way of reading a file gives.
#pragma once

#include <sys/types.h>
#include <QString>
#include <cstddef>
#include <memory>
#include <string_view>

namespace vantory {

// The reason for a failed system call's error number.
QString SystemReason(int error);
// Empty for a regular file; otherwise why it is not one.
QString KindReason(mode_t mode);
// Empty for a size that can be read; otherwise why it cannot.
QString SizeReason(std::size_t size);
// Empty unless the bytes look binary (a NUL near the start).
QString BinaryReason(std::string_view bytes);
QString ShrunkReason();
QString TooLargeForMemoryReason();

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const noexcept { return fd_; }

 private:
  int fd_;
};

// A regular file opened for reading with its size, or why it cannot be read.
struct OpenedFile {
  std::unique_ptr<FileDescriptor> descriptor;
  std::size_t size = 0;
  QString failure;  // empty on success
};
// Opens path without blocking (a FIFO would) and checks its kind and size.
OpenedFile OpenDocumentFile(const QString& path);

}  // namespace vantory
