// Why a file cannot be shown: the reasons every way of reading a file gives.
#pragma once

#include <platform/file.h>
#include <platform/system_error.h>

#include <QString>
#include <cstddef>
#include <string_view>

#include "load/document_file.h"

namespace vantory {

// The reason for a failed system call.
QString SystemReason(const platform::SystemError& error);
// Empty for a regular file; otherwise why it is not one.
QString KindReason(platform::FileKind kind);
// Empty for a size that can be read; otherwise why it cannot.
QString SizeReason(std::size_t size);
// Empty unless the bytes look binary (a NUL near the start).
QString BinaryReason(std::string_view bytes);
QString ShrunkReason();
QString TooLargeForMemoryReason();

// A regular file opened for reading with its size, or why it cannot be read.
struct OpenedFile {
  platform::File file;
  std::size_t size = 0;
  QString failure;  // empty on success
};
// Opens path without blocking (a FIFO would) and checks its kind and size.
// Files over max_bytes are refused with SizeReason's words: only an index
// reads more than the parser can.
OpenedFile OpenDocumentFile(const QString& path, std::size_t max_bytes = kMaxDocumentBytes);

}  // namespace vantory
