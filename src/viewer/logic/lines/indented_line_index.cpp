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

// A container's text: its members' lines, plus one line for each bracket when
// its members stand on lines of their own (two or more of them).
int64_t ContainerLines(int32_t members, int64_t member_lines) noexcept {
  return members >= 2 ? member_lines + 2 : member_lines;
}

}  // namespace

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
  resume_stack_.clear();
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
  std::vector<Pending> stack;
  Open(stack, value);
  Limits limits;
  limits.lines = limit;
  const auto lines = Walk(stack, limits);
  return lines ? std::min(*lines, limit) : limit;
}

std::optional<int64_t> IndentedLineIndex::CountSome(const TZAbstractObject* value, int64_t values) {
  if (const auto known = KnownLines(value)) return known;
  if (resumed_ != value || resume_stack_.empty()) {
    resume_stack_.clear();
    resumed_ = value;
    Open(resume_stack_, value);
  }
  Limits limits;
  limits.values = values;
  const auto lines = Walk(resume_stack_, limits);
  if (lines) resumed_ = nullptr;
  return lines;
}

bool IndentedLineIndex::Prepare(const TZAbstractObject* value,
                                const std::function<bool()>& keep_going) {
  if (MemberCount(value) == 0 || Find(value) != nullptr) return true;
  return Count(value, &keep_going) >= 0;
}

int64_t IndentedLineIndex::Count(const TZAbstractObject* container,
                                 const std::function<bool()>* keep_going) {
  std::vector<Pending> stack;
  Open(stack, container);
  Limits limits;
  limits.keep_going = keep_going;
  return Walk(stack, limits).value_or(-1);
}

void IndentedLineIndex::Open(std::vector<Pending>& stack, const TZAbstractObject* value) const {
  const int32_t count = MemberCount(value);
  stack.push_back(Pending{value, 0, count, 0, 0, {}});
  if (count >= kMarkedMembers) stack.back().marks.reserve(count / kMarkStride + 1);
}

// Walks the subtree depth first with an explicit stack, so that nesting depth
// is bounded by memory only, and keeps what is costly to count again.
std::optional<int64_t> IndentedLineIndex::Walk(std::vector<Pending>& stack, const Limits& limits) {
  constexpr int64_t kValuesBetweenAsks = int64_t{1} << 20;
  int64_t until_ask = kValuesBetweenAsks;
  int64_t values_left = limits.values;
  // Lines already certain: finished members, and the opening line of every
  // container that breaks its lines.
  int64_t lines_seen = 0;
  if (limits.lines != INT64_MAX) {
    for (const Pending& pending : stack) {
      lines_seen += pending.member_lines + (pending.count >= 2 ? 1 : 0);
    }
  }
  int64_t lines = 0;
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.next < top.count) {
      if (values_left-- <= 0 || lines_seen >= limits.lines) return std::nullopt;
      if (top.count >= kMarkedMembers && top.next % kMarkStride == 0 &&
          top.marks.size() == static_cast<std::size_t>(top.next / kMarkStride)) {
        top.marks.push_back(top.member_lines);
      }
      if (limits.keep_going != nullptr && --until_ask == 0) {
        if (!(*limits.keep_going)()) return std::nullopt;
        until_ask = kValuesBetweenAsks;
      }
      const TZAbstractObject* child = MemberValue(top.container, top.next++);
      const int32_t members = MemberCount(child);
      const Kept* kept = members > 0 ? Find(child) : nullptr;
      if (members == 0) {
        top.member_lines += 1;
        top.values += 1;
        lines_seen += 1;
      } else if (kept != nullptr) {
        top.member_lines += kept->lines;
        top.values += kKeptValues;
        lines_seen += kept->lines;
      } else {
        Open(stack, child);  // top is not used after this
        if (members >= 2) lines_seen += 1;
      }
      continue;
    }
    lines = ContainerLines(top.count, top.member_lines);
    if (top.count >= 2) lines_seen += 1;  // its closing line
    const int64_t values = top.values + 1;
    if (values >= kKeptValues || !top.marks.empty()) {
      kept_.insert_or_assign(top.container, Kept{lines, std::move(top.marks)});
      const std::size_t bit = FilterBit(top.container);
      maybe_kept_[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    stack.pop_back();
    if (!stack.empty()) {
      stack.back().member_lines += lines;
      stack.back().values += values;
    }
  }
  return lines;
}

IndentedLineIndex::Member IndentedLineIndex::MemberAt(const TZAbstractObject* container,
                                                      int64_t line) {
  Member member{0, 0};
  const Kept* kept = Find(container);
  if (kept != nullptr && !kept->marks.empty()) {
    const auto after = std::upper_bound(kept->marks.begin(), kept->marks.end(), line);
    const auto mark = static_cast<int32_t>(after - kept->marks.begin()) - 1;
    member = {mark * kMarkStride, kept->marks[static_cast<std::size_t>(mark)]};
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

}  // namespace vantory
