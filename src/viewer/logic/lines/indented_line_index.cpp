// Line counts of indented text, kept for large subtrees.
#include "lines/indented_line_index.h"

#include <ujson/children.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vantory {

using ujson::TZAbstractObject;
using ujson::ValueKind;

int32_t MemberCount(const TZAbstractObject* value) noexcept {
  return value == nullptr ? 0 : ujson::ChildCount(*value);
}

const TZAbstractObject* MemberValue(const TZAbstractObject* container, int32_t index) noexcept {
  return ujson::ChildAt(*container, index);
}

namespace {

std::size_t FilterBit(const TZAbstractObject* container) noexcept {
  const auto address = reinterpret_cast<std::uintptr_t>(container);
  return static_cast<std::size_t>((address >> 4) ^ (address >> 20)) %
         IndentedLineIndex::kFilterBits;
}

}  // namespace

void IndentedLineIndex::Clear() noexcept {
  kept_.clear();
  std::fill(maybe_kept_.begin(), maybe_kept_.end(), 0);
  resumed_ = nullptr;
  resumed_count_ = {};
  pending_at_.clear();
  pending_indexed_ = false;
}

void IndentedLineIndex::Forget(const TZAbstractObject* container) {
  kept_.erase(container);
  if (resumed_ != container) return;
  resumed_ = nullptr;
  resumed_count_ = {};
  pending_at_.clear();
  pending_indexed_ = false;
}

void IndentedLineIndex::Grow(const TZAbstractObject* old_top, const TZAbstractObject* top) {
  const int32_t old_count = MemberCount(old_top);
  const Kept* found = Find(old_top);
  // A small top, or one not counted yet, is counted afresh when asked.
  if (found == nullptr || old_count < kMarkedMembers) {
    Forget(old_top);
    return;
  }
  Kept kept = *found;
  Forget(old_top);
  // A container's lines are its brackets' two and its members'.
  int64_t members = kept.lines - 2;
  const int32_t count = MemberCount(top);
  for (int32_t member = old_count; member < count; ++member) {
    if (member % kMarkStride == 0) kept.marks.push_back(members);
    members += Lines(MemberValue(top, member));
  }
  kept.lines = members + 2;
  kept_.insert_or_assign(top, std::move(kept));
  const std::size_t bit = FilterBit(top);
  maybe_kept_[bit / 64] |= uint64_t{1} << (bit % 64);
}

const IndentedLineIndex::Kept* IndentedLineIndex::Find(const TZAbstractObject* container) const {
  const std::size_t bit = FilterBit(container);
  if ((maybe_kept_[bit / 64] >> (bit % 64) & 1) == 0) return nullptr;
  const auto found = kept_.find(container);
  return found == kept_.end() ? nullptr : &found->second;
}

std::optional<int64_t> IndentedLineIndex::KnownLines(const TZAbstractObject* value) const {
  if (MemberCount(value) == 0) return 1;
  if (const Kept* kept = Find(value)) return kept->lines;
  return std::nullopt;
}

int64_t IndentedLineIndex::Lines(const TZAbstractObject* value) {
  if (const auto known = KnownLines(value)) return *known;
  return Count(value);
}

int64_t IndentedLineIndex::LinesUpTo(const TZAbstractObject* value, int64_t limit) {
  if (const auto known = KnownLines(value)) return std::min(*known, limit);
  if (LinesSeen(value) >= limit) return limit;
  Counting counting{ujson::IndentedWalk(value), {}};
  Limits limits;
  limits.lines = limit;
  const auto lines = Walk(counting, limits);
  return lines ? std::min(*lines, limit) : limit;
}

std::optional<int64_t> IndentedLineIndex::CountSome(const TZAbstractObject* value, int64_t values) {
  if (const auto known = KnownLines(value)) return known;
  if (resumed_ != value || resumed_count_.walk.Done()) {
    resumed_ = value;
    resumed_count_ = {ujson::IndentedWalk(value), {}};
  }
  Limits limits;
  limits.values = values;
  const auto lines = Walk(resumed_count_, limits);
  pending_indexed_ = false;
  if (lines) {
    resumed_ = nullptr;
    resumed_count_ = {};
  }
  return lines;
}

const IndentedLineIndex::Pending* IndentedLineIndex::FindPending(
    const TZAbstractObject* container) {
  if (resumed_ == nullptr) return nullptr;
  if (!pending_indexed_) {
    pending_at_.clear();
    for (std::size_t at = 0; at < resumed_count_.stack.size(); ++at) {
      pending_at_.emplace(resumed_count_.stack[at].container, at);
    }
    pending_indexed_ = true;
  }
  const auto found = pending_at_.find(container);
  return found == pending_at_.end() ? nullptr : &resumed_count_.stack[found->second];
}

int64_t IndentedLineIndex::LinesSeen(const TZAbstractObject* container) {
  const Pending* pending = FindPending(container);
  return pending == nullptr ? 0 : resumed_count_.walk.LineBreaks() - pending->first_line + 1;
}

bool IndentedLineIndex::Prepare(const TZAbstractObject* value,
                                const std::function<bool()>& keep_going) {
  if (MemberCount(value) == 0 || Find(value) != nullptr) return true;
  return Count(value, &keep_going) >= 0;
}

int64_t IndentedLineIndex::Count(const TZAbstractObject* container,
                                 const std::function<bool()>* keep_going) {
  Counting counting{ujson::IndentedWalk(container), {}};
  Limits limits;
  limits.keep_going = keep_going;
  return Walk(counting, limits).value_or(-1);
}

// Follows the layout's walk, skipping the subtrees already kept, and keeps
// what is costly to count again.
std::optional<int64_t> IndentedLineIndex::Walk(Counting& counting, const Limits& limits) {
  constexpr int64_t kValuesBetweenAsks = int64_t{1} << 20;
  int64_t until_ask = kValuesBetweenAsks;
  int64_t values_left = limits.values;
  ujson::IndentedWalk& walk = counting.walk;
  std::vector<Pending>& stack = counting.stack;
  ujson::LayoutEvent event;
  while (walk.Next(event)) {
    switch (event.type) {
      case ujson::LayoutEvent::Type::kOpen:
        if (const Kept* kept = stack.empty() ? nullptr : Find(event.value)) {
          walk.SkipContainer(kept->lines);
          stack.back().values += kKeptValues - 1;
          break;
        }
        stack.push_back(Pending{event.value, event.index, walk.LineBreaks(), 0, {}});
        if (event.index >= kMarkedMembers) {
          stack.back().marks.reserve(static_cast<std::size_t>(event.index / kMarkStride + 1));
        }
        break;
      case ujson::LayoutEvent::Type::kMember: {
        Pending& top = stack.back();
        if (top.count >= kMarkedMembers && event.index % kMarkStride == 0) {
          top.marks.push_back(walk.LineBreaks() - top.first_line - 1);
        }
        top.values += 1;
        if (limits.keep_going != nullptr && --until_ask == 0) {
          if (!(*limits.keep_going)()) return std::nullopt;
          until_ask = kValuesBetweenAsks;
        }
        if (--values_left <= 0 || walk.LineBreaks() + 1 >= limits.lines) return std::nullopt;
        break;
      }
      case ujson::LayoutEvent::Type::kClose: {
        const int64_t lines = walk.LineBreaks() - stack.back().first_line + 1;
        const int64_t values = stack.back().values;
        Keep(stack.back(), lines);
        stack.pop_back();
        if (stack.empty()) return lines;
        stack.back().values += values;
        break;
      }
      case ujson::LayoutEvent::Type::kValue:
        break;
    }
  }
  return 1;  // a value without members
}

void IndentedLineIndex::Keep(Pending& counted, int64_t lines) {
  if (counted.values + 1 < kKeptValues && counted.marks.empty()) return;
  kept_.insert_or_assign(counted.container, Kept{lines, std::move(counted.marks)});
  const std::size_t bit = FilterBit(counted.container);
  maybe_kept_[bit / 64] |= uint64_t{1} << (bit % 64);
}

IndentedLineIndex::Member IndentedLineIndex::MemberAt(const TZAbstractObject* container,
                                                      int64_t line) {
  Member member{0, 0};
  const Kept* kept = Find(container);
  const Pending* pending = kept == nullptr ? FindPending(container) : nullptr;
  const std::vector<int64_t>* marks =
      kept != nullptr ? &kept->marks : (pending != nullptr ? &pending->marks : nullptr);
  if (marks != nullptr && !marks->empty()) {
    const auto after = std::upper_bound(marks->begin(), marks->end(), line);
    const auto mark = static_cast<int32_t>(after - marks->begin()) - 1;
    member = {mark * kMarkStride, (*marks)[static_cast<std::size_t>(mark)]};
  }
  const int32_t count = MemberCount(container);
  while (member.index < count) {
    const TZAbstractObject* value = MemberValue(container, member.index);
    // Members of a counted container are quick to count again or kept.
    const int64_t left = line - member.lines_before;
    const int64_t lines = kept != nullptr ? Lines(value) : LinesUpTo(value, left + 1);
    if (lines > left) break;
    member.lines_before += lines;
    ++member.index;
  }
  return member;
}

int64_t IndentedLineIndex::LinesBefore(const TZAbstractObject* container, int32_t member,
                                       Member from) {
  const Kept* kept = Find(container);
  if (kept != nullptr && !kept->marks.empty()) {
    const auto mark =
        std::min(static_cast<std::size_t>(member / kMarkStride), kept->marks.size() - 1);
    if (static_cast<int32_t>(mark) * kMarkStride > from.index || from.index > member) {
      from = {static_cast<int32_t>(mark) * kMarkStride, kept->marks[mark]};
    }
  }
  if (from.index > member) from = {0, 0};
  for (; from.index < member; ++from.index) {
    from.lines_before += Lines(MemberValue(container, from.index));
  }
  return from.lines_before;
}

}  // namespace vantory
