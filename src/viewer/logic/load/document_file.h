// Reading a document's bytes from a file or a stream, with the failures a user can meet.
#pragma once

#include <platform/file.h>

#include <QString>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace vantory {

// The bytes of a document in the active code page, or why they could not be had.
struct DocumentBytesResult {
  std::string bytes;
  QString failure;  // empty on success
  bool Ok() const noexcept { return failure.isEmpty(); }
};

// The largest text the library can address.
inline constexpr std::size_t kMaxDocumentBytes = 2147483645;

// Reads a regular file whole. Folders, FIFOs, devices, empty files, files that
// shrink while read, files too large and binary files are refused with a reason.
DocumentBytesResult ReadDocumentFile(const QString& path);
// Reads size bytes from an open file; fewer means it shrank while being read.
DocumentBytesResult ReadOpenFile(platform::File& file, std::size_t size);
// Reads a stream (standard input) to its end.
DocumentBytesResult ReadDocumentStream(std::FILE* stream);

// Byte order marks: UTF-8's is dropped; UTF-16 and UTF-32 text with a mark is
// converted to the active code page. Bytes without a mark are taken as they are.
// Fails for a NUL byte among the first 8000 (a binary file).
DocumentBytesResult DecodeDocumentBytes(std::string bytes);

// Where the document starts in bytes that can be taken as they are: 0, or 3
// after a UTF-8 mark; std::string_view::npos when DecodeDocumentBytes must
// convert them.
std::size_t PlainTextStart(std::string_view bytes);

}  // namespace vantory
