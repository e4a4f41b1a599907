// A document file mapped into memory read-only, so that its bytes are read
// once, straight by the parser, and need no buffer of their own.
#pragma once

#include <platform/file_mapping.h>
#include <ujson/json_document.h>

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "document/text_paging.h"
#include "load/document_file.h"

namespace vantory {

class MappedFile;

// The file, or why it cannot be shown (the reasons of ReadDocumentFile).
struct MappedFileResult {
  std::unique_ptr<MappedFile> file;
  QString failure;  // empty on success
  bool Ok() const noexcept { return failure.isEmpty(); }
};

class MappedFile final : public TextPaging {
 public:
  // Maps a regular file. A UTF-8 mark is skipped in place; UTF-16 and UTF-32
  // text is read and converted instead, as ReadDocumentFile does.
  // Files over max_bytes are refused (see OpenDocumentFile).
  static MappedFileResult Open(const QString& path, std::size_t max_bytes = kMaxDocumentBytes);

  ~MappedFile() override;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The document's bytes, without a byte order mark.
  std::string_view Bytes() const noexcept { return bytes_; }
  // False when the bytes were converted into a buffer of their own.
  bool IsMapped() const noexcept { return mapping_ != nullptr; }

  // Lets the pages wholly before offset of Bytes() go from memory; touched
  // again, they are read again from the file.
  void ReleaseBefore(std::size_t offset) noexcept;
  // A progress callback for the parser that releases the pages it has left
  // behind, then asks next (when given) whether to go on.
  ujson::ParseProgress ReleasingProgress(ujson::ParseProgress next = {});
  // Offsets of Bytes(); nothing for converted bytes. Unlike ReleaseBefore it
  // keeps no state, so another thread may call it meanwhile.
  void LetGo(std::size_t offset, std::size_t size) const noexcept override;

  // True when the file is now shorter than when it was mapped (cut while
  // read). The bytes past its new end read as NUL instead of ending the
  // program, so a parse fails there; the caller then shows ShrunkReason().
  bool Shrunk() const noexcept;

 private:
  MappedFile() = default;
  // Where Bytes() starts in the mapping.
  std::size_t MappingOffset() const noexcept;

  std::unique_ptr<platform::FileMapping> mapping_;
  std::string converted_;
  std::string_view bytes_;
  std::size_t released_ = 0;  // bytes of the mapping already let go
};

}  // namespace vantory
