// A file mapped into memory read-only, whose pages can be let go again.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/file.h"
#include "platform/system_error.h"

namespace platform {

class FileMapping {
 public:
  // Maps the first size bytes of an open regular file (size > 0), read in
  // order; nothing, with error set, when the system cannot map it.
  static std::unique_ptr<FileMapping> Map(const File& file, std::size_t size, SystemError& error);

  virtual ~FileMapping() = default;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  virtual std::string_view Bytes() const noexcept = 0;
  // Lets the whole pages inside [offset, offset + size) go from memory;
  // touched again, they are read again from the file.
  virtual void Release(std::size_t offset, std::size_t size) noexcept = 0;
  // True when the file is now shorter than the mapping. Where a system lets a
  // mapped file be cut, the bytes past its new end read as NUL instead of
  // ending the program.
  virtual bool Shrunk() const noexcept = 0;

 protected:
  FileMapping() = default;
};

}  // namespace platform
