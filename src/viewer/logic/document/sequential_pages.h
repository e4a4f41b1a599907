// Paging hints for a read of a whole text from its start to its end: the next
// stretch is asked for before the read comes to it, and what lies well behind
// the read is let go.
#pragma once

#include <cstddef>

#include "document/text_paging.h"

namespace vantory {

class SequentialPages {
 public:
  // paging may be null: a text held in memory needs no hints.
  explicit SequentialPages(const TextPaging* paging) noexcept : paging_(paging) {}

  // The read has come to position.
  void At(std::size_t position) noexcept;

  // Asked for ahead of the read, in steps of half of it.
  static constexpr std::size_t kAheadBytes = std::size_t{32} << 20;
  // Kept behind the read (a match just found is shown from there).
  static constexpr std::size_t kBehindBytes = std::size_t{8} << 20;

 private:
  const TextPaging* paging_;
  std::size_t asked_until_ = 0;
  std::size_t let_go_until_ = 0;
};

}  // namespace vantory
