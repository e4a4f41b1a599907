// Paging for a read of a whole text in order.
#include "document/sequential_pages.h"

namespace vantory {

void SequentialPages::At(std::size_t position) noexcept {
  // Lets go only once the read is kBehindBytes + kStepBytes past let_go_until_. For example, with
  // let_go_until_ at 0, position 12 MiB lets go of [0, 4 MiB).
  if (paging_ == nullptr || position < let_go_until_ + kBehindBytes + kStepBytes) return;
  const std::size_t until = position - kBehindBytes;
  LetGoBesidesKept(let_go_until_, until);
  let_go_until_ = until;
}

void SequentialPages::LetGoBesidesKept(std::size_t first, std::size_t end) const noexcept {
  if (kept_end_ <= first || end <= kept_first_) {
    paging_->LetGo(first, end - first);
    return;
  }
  // The kept range overlaps, so up to two pieces are let go: one before it and one after it.
  if (first < kept_first_) paging_->LetGo(first, kept_first_ - first);
  if (kept_end_ < end) paging_->LetGo(kept_end_, end - kept_end_);
}

}  // namespace vantory
