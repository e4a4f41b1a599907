// Finding text in a parsed document, one bounded slice of the walk at a time.
#include "find/value_search.h"

#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include <utility>

namespace vantory {

ValueSearch::ValueSearch(const ujson::TZAbstractObject& root, ValueMatcher matcher)
    : root_(root), matcher_(std::move(matcher)), walk_(&root) {
  if (matcher_.Text().MatchesNothing()) done_ = true;
}

bool ValueSearch::Step(int64_t budget) {
  if (done_) return true;
  // A member's value goes with it, in the same part of the budget.
  bool value_due = false;
  ujson::LayoutEvent event;
  while ((budget > 0 || value_due) && walk_.Next(event)) {
    value_due = false;
    switch (event.type) {
      case ujson::LayoutEvent::Type::kMember:
        --budget;
        value_due = true;
        if (event.keyed && matcher_.Text().Matches(event.key)) Record(MatchPart::kKey);
        break;
      case ujson::LayoutEvent::Type::kValue:
        if (matcher_.Matches(event.value)) Record(MatchPart::kValue);
        break;
      case ujson::LayoutEvent::Type::kOpen:
      case ujson::LayoutEvent::Type::kClose:
        break;
    }
  }
  done_ = walk_.Done();
  return done_;
}

void ValueSearch::Record(MatchPart part) {
  for (int32_t depth = 0; depth < walk_.Depth(); ++depth) {
    positions_.push_back(walk_.MemberAt(depth));
  }
  offsets_.push_back(static_cast<int64_t>(positions_.size()));
  parts_.push_back(part);
}

std::vector<int32_t> ValueSearch::Positions(int64_t index) const {
  const auto from = offsets_[static_cast<size_t>(index)];
  const auto to = offsets_[static_cast<size_t>(index) + 1];
  return {positions_.begin() + from, positions_.begin() + to};
}

SearchMatch ValueSearch::Match(int64_t index) const {
  const std::vector<int32_t> positions = Positions(index);
  return {PathFromPositions(root_, positions), parts_[static_cast<size_t>(index)]};
}

}  // namespace vantory
