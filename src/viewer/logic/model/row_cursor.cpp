// Reads the rows of a shown value as a list view asks for them.
#include "model/row_cursor.h"

namespace vantory {

void RowCursor::Reset(const ShownDocument* document, ValueHandle value) {
  document_ = document;
  value_ = value;
  last_child_.reset();
  kept_ = {};
  next_kept_ = 0;
  scalar_ = false;
  count_ = 0;
  if (document_ == nullptr) return;
  const ujson::ValueKind kind = document_->Kind(value_);
  scalar_ = kind != ujson::ValueKind::kObject && kind != ujson::ValueKind::kArray;
  count_ = scalar_ ? 1 : document_->Count(value_);
}

const ShownRow& RowCursor::Row(std::size_t row) {
  for (const std::optional<ShownRow>& kept : kept_) {
    if (kept && kept->child.index == row) return *kept;
  }
  std::optional<ShownRow>& slot = kept_[next_kept_];
  next_kept_ = (next_kept_ + 1) % kKeptRows;
  slot = ReadRow(*document_, scalar_ ? ChildRef{0, value_, ChildRef::kNoKey} : ChildAt(row));
  return *slot;
}

ChildRef RowCursor::ChildAt(std::size_t row) {
  if (!last_child_ || last_child_->index != row) {
    const bool next = last_child_ && last_child_->index + 1 == row;
    last_child_ = next ? document_->NextChild(value_, *last_child_) : document_->Child(value_, row);
  }
  return *last_child_;
}

}  // namespace vantory
