// Finding text in a whole document, one bounded slice of the walk at a time.
#include "find/document_search.h"

#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include <utility>

namespace vantory {
namespace {

using ujson::ValueKind;

// Members or items visited between two looks at the clock.
constexpr int64_t kSlice = 4096;

}  // namespace

DocumentSearch::DocumentSearch(const ujson::TZAbstractObject& root, ValueMatcher matcher)
    : root_(root), matcher_(std::move(matcher)) {
  if (matcher_.Text().MatchesNothing()) started_ = done_ = true;
}

void DocumentSearch::Start() {
  started_ = true;
  Visit(&root_);
}

bool DocumentSearch::Step(int64_t budget) {
  if (!started_) Start();
  while (budget > 0 && !stack_.empty()) {
    Frame& frame = stack_.back();
    if (frame.next == frame.count) {
      stack_.pop_back();
      continue;
    }
    const int32_t index = frame.next++;
    --budget;
    const ujson::TZAbstractObject* child = nullptr;
    if (frame.object) {
      const auto& object = *frame.container->As<ujson::TJSONObject>();
      if (matcher_.Text().Matches(object.KeyAt(index))) Record(MatchPart::kKey);
      child = object.ValueAt(index);
    } else {
      child = frame.container->As<ujson::TJSONArray>()->Find(index);
    }
    Visit(child);  // may grow the stack: frame is not used after this
  }
  done_ = stack_.empty();
  return done_;
}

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

void DocumentSearch::Visit(const ujson::TZAbstractObject* value) {
  if (value != nullptr && value->Kind() == ValueKind::kObject) {
    const int32_t count = value->As<ujson::TJSONObject>()->Count();
    if (count > 0) stack_.push_back({value, 0, count, true});
  } else if (value != nullptr && value->Kind() == ValueKind::kArray) {
    const int32_t count = value->As<ujson::TJSONArray>()->Count();
    if (count > 0) stack_.push_back({value, 0, count, false});
  } else if (matcher_.Matches(value)) {
    Record(MatchPart::kValue);
  }
}

void DocumentSearch::Record(MatchPart part) {
  for (const Frame& frame : stack_) positions_.push_back(frame.next - 1);
  offsets_.push_back(static_cast<int64_t>(positions_.size()));
  parts_.push_back(part);
}

std::vector<int32_t> DocumentSearch::Positions(int64_t index) const {
  const auto from = offsets_[static_cast<size_t>(index)];
  const auto to = offsets_[static_cast<size_t>(index) + 1];
  return {positions_.begin() + from, positions_.begin() + to};
}

SearchMatch DocumentSearch::Match(int64_t index) const {
  const std::vector<int32_t> positions = Positions(index);
  return {PathFromPositions(root_, positions), parts_[static_cast<size_t>(index)]};
}

}  // namespace vantory
