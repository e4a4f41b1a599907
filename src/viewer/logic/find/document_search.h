// Finding text in a whole document: keys, string values, numbers as the list
// shows them, true, false and null.
#pragma once

#include <chrono>
#include <cstdint>

#include "model/document_path.h"

namespace vantory {

enum class MatchPart : uint8_t { kKey, kValue };

// A member's key, or a scalar value (a member's, an item's or the top-level one).
struct SearchMatch {
  DocumentPath path;  // the member or item that holds the match; empty for the top level
  MatchPart part = MatchPart::kValue;
};

// Matches in the order of a depth-first walk, in key and item order, with a
// member's key before its value: the order of the document's text. The walk
// is resumable: each Step does bounded work, so the user interface can count
// a large document in slices between events. Matches found so far stay
// available.
//
// The document must outlive the search and not change.
class DocumentSearch {
 public:
  virtual ~DocumentSearch() = default;

  // Visits at most budget members or items; returns whether the walk is complete.
  virtual bool Step(int64_t budget) = 0;
  virtual bool Done() const noexcept = 0;
  // Matches found so far (all of them once Done()).
  virtual int64_t Count() const noexcept = 0;
  // Match index (0-based, below Count()).
  virtual SearchMatch Match(int64_t index) const = 0;

  // Steps until the time is spent or the walk is complete; returns whether it is.
  bool StepFor(std::chrono::nanoseconds time);
  // Walks on until match index is known or the walk ends; returns whether it exists.
  bool Reach(int64_t index);
  // The same, giving up when the time is spent; returns whether match index is known.
  bool ReachFor(int64_t index, std::chrono::nanoseconds time);
  void Finish() { Step(INT64_MAX); }

 protected:
  // Members or items visited between two looks at the clock.
  static constexpr int64_t kSlice = 4096;
};

}  // namespace vantory
