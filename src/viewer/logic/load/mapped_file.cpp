// Document files mapped read-only, with pages let go behind the parser.
#include "load/mapped_file.h"

#include <platform/file_mapping.h>
#include <platform/memory.h>

#include <QFile>
#include <algorithm>
#include <utility>

#include "load/document_file.h"
#include "load/file_reasons.h"

namespace vantory {
namespace {

MappedFileResult Failure(const QString& reason) { return {nullptr, reason}; }

}  // namespace

MappedFileResult MappedFile::Open(const QString& path, std::size_t max_bytes) {
  OpenedFile opened = OpenDocumentFile(path, max_bytes);
  if (!opened.failure.isEmpty()) return Failure(opened.failure);
  const std::size_t size = opened.size;

  std::unique_ptr<MappedFile> mapped(new MappedFile);
  platform::SystemError error;
  mapped->mapping_ = platform::FileMapping::Map(opened.file, size, error);
  if (mapped->mapping_ == nullptr) {
    if (error.kind == platform::ErrorKind::kOutOfMemory) return Failure(SystemReason(error));
    // A file system that cannot map files: read it instead.
    DocumentBytesResult read = ReadOpenFile(opened.file, size);
    if (!read.Ok()) return Failure(read.failure);
    mapped->converted_ = std::move(read.bytes);
    mapped->bytes_ = mapped->converted_;
    return {std::move(mapped), {}};
  }

  const std::string_view whole = mapped->mapping_->Bytes();
  if (const std::size_t start = PlainTextStart(whole); start != std::string_view::npos) {
    mapped->bytes_ = whole.substr(start);
  } else {
    DocumentBytesResult decoded = DecodeDocumentBytes(std::string(whole));
    if (mapped->Shrunk()) return Failure(ShrunkReason());
    mapped->mapping_.reset();
    if (!decoded.Ok()) return Failure(decoded.failure);
    mapped->converted_ = std::move(decoded.bytes);
    mapped->bytes_ = mapped->converted_;
  }
  if (const QString reason = BinaryReason(mapped->bytes_); !reason.isEmpty()) {
    return Failure(reason);
  }
  if (mapped->Shrunk()) return Failure(ShrunkReason());
  return {std::move(mapped), {}};
}

MappedFile::~MappedFile() = default;

bool MappedFile::Shrunk() const noexcept { return mapping_ != nullptr && mapping_->Shrunk(); }

std::size_t MappedFile::MappingOffset() const noexcept {
  return static_cast<std::size_t>(bytes_.data() - mapping_->Bytes().data());
}

void MappedFile::LetGo(std::size_t offset, std::size_t size) const noexcept {
  if (mapping_ != nullptr) mapping_->Release(MappingOffset() + offset, size);
}

void MappedFile::ReleaseBefore(std::size_t offset) noexcept {
  if (mapping_ == nullptr) return;
  const std::size_t start = MappingOffset();
  const std::size_t page = platform::PageSize();
  const std::size_t end = std::min(start + offset, mapping_->Bytes().size()) / page * page;
  if (end <= released_) return;
  mapping_->Release(released_, end - released_);
  released_ = end;
}

ujson::ParseProgress MappedFile::ReleasingProgress(ujson::ParseProgress next) {
  return [this, next = std::move(next)](std::size_t done, std::size_t total) {
    // A little is kept behind the parser, which may look back at a token.
    constexpr std::size_t kKeptBehind = std::size_t{1} << 20;
    if (done > kKeptBehind) ReleaseBefore(done - kKeptBehind);
    return next ? next(done, total) : true;
  };
}

}  // namespace vantory
