// Paging for a read of a whole text from its start to its end: what lies
// well behind the read is let go, so that the pages the read has passed leave
// memory first when the system needs it. Reading ahead is the system's: the
// file is mapped for reading in order, which the system reads ahead of; asking
// for each stretch ahead besides (madvise WILLNEED) made a read of a file out
// of the page cache two to three times slower.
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
  // [first, end) stays however far the read goes (what the window shows: let
  // go, it would be read again at the next paint); the last range given counts.
  void Keep(std::size_t first, std::size_t end) noexcept {
    kept_first_ = first;
    kept_end_ = end;
  }

  // Kept behind the read (a match just found is shown from there).
  static constexpr std::size_t kBehindBytes = std::size_t{8} << 20;
  // Let go of at once.
  static constexpr std::size_t kStepBytes = std::size_t{4} << 20;

 private:
  void LetGoBesidesKept(std::size_t first, std::size_t end) const noexcept;

  const TextPaging* paging_;
  std::size_t let_go_until_ = 0;
  std::size_t kept_first_ = 0;
  std::size_t kept_end_ = 0;
};

}  // namespace vantory
