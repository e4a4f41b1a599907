// The slicing shared by every kind of search.
#include "find/document_search.h"

namespace vantory {

bool DocumentSearch::StepFor(std::chrono::nanoseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  while (!Step(kSlice)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
  return true;
}

bool DocumentSearch::Reach(int64_t index) {
  while (Count() <= index && !Step(kSlice)) {
  }
  return index < Count();
}

bool DocumentSearch::ReachFor(int64_t index, std::chrono::nanoseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  while (Count() <= index && !Step(kSlice)) {
    if (std::chrono::steady_clock::now() >= deadline) break;
  }
  return index < Count();
}

}  // namespace vantory
