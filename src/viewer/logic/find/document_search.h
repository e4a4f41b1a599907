// Finding text in a whole document: keys, string values, numbers as the list
// shows them, true, false and null.
#pragma once

#include <ujson/indented_layout.h>
#include <ujson/values.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "find/text_matcher.h"
#include "model/document_path.h"

namespace vantory {

enum class MatchPart : uint8_t { kKey, kValue };

// A member's key, or a scalar value (a member's, an item's or the top-level one).
struct SearchMatch {
  DocumentPath path;  // the member or item that holds the match; empty for the top level
  MatchPart part = MatchPart::kValue;
};

// Matches in the order of a depth-first walk, in key and item order, with a
// member's key before its value. The walk is resumable: each Step does bounded
// work, so the user interface can count a large document in slices between
// events. Matches found so far stay available (their positions are kept, about
// four bytes per level of each match).
//
// The document must outlive the search and not change.
class DocumentSearch {
 public:
  DocumentSearch(const ujson::TZAbstractObject& root, ValueMatcher matcher);

  // Visits at most budget members or items; returns whether the walk is complete.
  bool Step(int64_t budget);
  // Steps until the time is spent or the walk is complete; returns whether it is.
  bool StepFor(std::chrono::nanoseconds time);
  // Walks on until match index is known or the walk ends; returns whether it exists.
  bool Reach(int64_t index);
  // The same, giving up when the time is spent; returns whether match index is known.
  bool ReachFor(int64_t index, std::chrono::nanoseconds time);
  void Finish() { Step(INT64_MAX); }

  bool Done() const noexcept { return done_; }
  // Matches found so far (all of them once Done()).
  int64_t Count() const noexcept { return static_cast<int64_t>(parts_.size()); }
  // Match index (0-based, below Count()).
  SearchMatch Match(int64_t index) const;
  // The positions of match index from the root (member position or item index per level).
  std::vector<int32_t> Positions(int64_t index) const;

 private:
  void Record(MatchPart part);

  const ujson::TZAbstractObject& root_;
  ValueMatcher matcher_;
  // The text's order is the walk's: the indented layout's.
  ujson::IndentedWalk walk_;
  bool done_ = false;
  // Match k's positions are positions_[offsets_[k] .. offsets_[k + 1]).
  // Deques: millions of matches grow them without the copy (and the fresh
  // pages) of a vector's doubling landing in one slice of the count.
  std::deque<int32_t> positions_;
  std::deque<int64_t> offsets_{0};
  std::deque<MatchPart> parts_;
};

}  // namespace vantory
