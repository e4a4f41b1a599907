// Finding text in a parsed document by walking its values.
#pragma once

#include <ujson/indented_layout.h>
#include <ujson/values.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "find/document_search.h"
#include "find/text_matcher.h"

namespace vantory {

// The match positions are kept, about four bytes per level of each match.
class ValueSearch final : public DocumentSearch {
 public:
  ValueSearch(const ujson::TZAbstractObject& root, ValueMatcher matcher);

  bool Step(int64_t budget) override;
  bool Done() const noexcept override { return done_; }
  int64_t Count() const noexcept override { return static_cast<int64_t>(parts_.size()); }
  SearchMatch Match(int64_t index) const override;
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
