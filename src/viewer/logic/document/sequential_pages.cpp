// Paging hints for a read of a whole text in order.
#include "document/sequential_pages.h"

#include <algorithm>

namespace vantory {

void SequentialPages::At(std::size_t position) noexcept {
  if (paging_ == nullptr) return;
  if (position + kAheadBytes / 2 >= asked_until_) {
    const std::size_t from = std::max(position, asked_until_);
    asked_until_ = position + kAheadBytes;
    paging_->ReadAhead(from, asked_until_ - from);
  }
  if (position >= let_go_until_ + kBehindBytes + kAheadBytes / 2) {
    const std::size_t until = position - kBehindBytes;
    paging_->LetGo(let_go_until_, until - let_go_until_);
    let_go_until_ = until;
  }
}

}  // namespace vantory
