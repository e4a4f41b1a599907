// Hints to whatever holds a large text (a mapped file) about which of its
// bytes a long read comes to next and which it is done with, so that the read
// does not wait on the disk and the text's pages do not pile up in memory.
#pragma once

#include <cstddef>

namespace vantory {

class TextPaging {
 public:
  virtual ~TextPaging() = default;

  // Start bringing [offset, offset + size) of the text into memory now.
  virtual void ReadAhead(std::size_t offset, std::size_t size) const noexcept = 0;
  // The whole pages inside [offset, offset + size) may leave memory; touched
  // again, they are read again.
  virtual void LetGo(std::size_t offset, std::size_t size) const noexcept = 0;
};

}  // namespace vantory
