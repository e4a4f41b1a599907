// How much text an editor's undo history may hold. Each edit is recorded with
// the characters it removed and added; the history is dropped when one edit is
// larger than a step may be, or when the edits since the last drop pass a total.
// So Clear, Paste and Format of ordinary texts stay undoable, while a pasted
// document of many megabytes is never kept alive by the history.
#pragma once

#include <cstdint>

namespace vantory {

class UndoBudget {
 public:
  static constexpr int64_t kMaxStepChars = 4 * 1024 * 1024;
  static constexpr int64_t kMaxTotalChars = 16 * 1024 * 1024;

  // Records an edit; true when the history must now be dropped.
  bool Record(int64_t removed, int64_t added) noexcept {
    if (removed > kMaxStepChars || added > kMaxStepChars) {
      total_ = 0;
      return true;
    }
    total_ += removed + added;
    if (total_ <= kMaxTotalChars) return false;
    total_ = 0;
    return true;
  }
  // The history was emptied by other means.
  void Reset() noexcept { total_ = 0; }

 private:
  int64_t total_ = 0;
};

}  // namespace vantory
