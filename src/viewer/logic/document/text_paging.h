// A hint to whatever holds a large text (a mapped file) about which of its
// bytes a long read is done with, so that the text's pages do not pile up in
// memory behind the read.
#pragma once

#include <cstddef>

namespace vantory {

class TextPaging {
 public:
  virtual ~TextPaging() = default;

  // The whole pages inside [offset, offset + size) of the text may leave
  // memory; touched again, they are read again.
  virtual void LetGo(std::size_t offset, std::size_t size) const noexcept = 0;
};

}  // namespace vantory
