// Paging for a read of a whole text in order.
#include "document/sequential_pages.h"

namespace vantory {

void SequentialPages::At(std::size_t position) noexcept {
  if (paging_ == nullptr || position < let_go_until_ + kBehindBytes + kStepBytes) return;
  const std::size_t until = position - kBehindBytes;
  paging_->LetGo(let_go_until_, until - let_go_until_);
  let_go_until_ = until;
}

}  // namespace vantory
