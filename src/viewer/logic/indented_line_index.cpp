// Line counts of indented text, kept for large subtrees.
#include "logic/indented_line_index.h"

#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vantory {

using ujson::TZAbstractObject;
using ujson::ValueKind;

int32_t MemberCount(const TZAbstractObject* value) noexcept {
  if (value == nullptr) return 0;
  switch (value->Kind()) {
    case ValueKind::kObject:
      return static_cast<const ujson::TJSONObject*>(value)->Count();
    case ValueKind::kArray:
      return static_cast<const ujson::TJSONArray*>(value)->Count();
    default:
      return 0;
  }
}

const TZAbstractObject* MemberValue(const TZAbstractObject* container, int32_t index) noexcept {
  if (container->Kind() == ValueKind::kObject) {
    return static_cast<const ujson::TJSONObject*>(container)->ValueAt(index);
  }
  return static_cast<const ujson::TJSONArray*>(container)->Find(index);
}

namespace {

// A container's text: its members' lines, plus one line for each bracket when
// its members stand on lines of their own (two or more of them).
int64_t ContainerLines(int32_t members, int64_t member_lines) noexcept {
  return members >= 2 ? member_lines + 2 : member_lines;
}

}  // namespace

// A container being counted: members done so far and their lines.
struct IndentedLineIndex::Pending {
  const TZAbstractObject* container;
  int32_t next;
  int32_t count;
  int64_t member_lines;
  int64_t values;
  std::vector<int64_t> marks;
};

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
}

const IndentedLineIndex::Kept* IndentedLineIndex::Find(const TZAbstractObject* container) const {
  const std::size_t bit = FilterBit(container);
  if ((maybe_kept_[bit / 64] >> (bit % 64) & 1) == 0) return nullptr;
  const auto found = kept_.find(container);
  return found == kept_.end() ? nullptr : &found->second;
}

int64_t IndentedLineIndex::Lines(const TZAbstractObject* value) {
  if (MemberCount(value) == 0) return 1;
  if (const Kept* kept = Find(value)) return kept->lines;
  return Count(value);
}

bool IndentedLineIndex::Prepare(const TZAbstractObject* value,
                                const std::function<bool()>& keep_going) {
  if (MemberCount(value) == 0 || Find(value) != nullptr) return true;
  return Count(value, &keep_going) >= 0;
}

// Walks the subtree depth first with an explicit stack, so that nesting depth
// is bounded by memory only, and keeps what is costly to count again.
int64_t IndentedLineIndex::Count(const TZAbstractObject* container,
                                 const std::function<bool()>* keep_going) {
  constexpr int64_t kValuesBetweenAsks = int64_t{1} << 20;
  int64_t until_ask = kValuesBetweenAsks;
  std::vector<Pending> stack;
  const auto open = [&stack](const TZAbstractObject* value) {
    const int32_t count = MemberCount(value);
    stack.push_back(Pending{value, 0, count, 0, 0, {}});
    if (count >= kMarkedMembers) stack.back().marks.reserve(count / kMarkStride + 1);
  };
  open(container);
  int64_t lines = 0;
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.next < top.count) {
      if (top.count >= kMarkedMembers && top.next % kMarkStride == 0) {
        top.marks.push_back(top.member_lines);
      }
      if (keep_going != nullptr && --until_ask == 0) {
        if (!(*keep_going)()) return -1;
        until_ask = kValuesBetweenAsks;
      }
      const TZAbstractObject* child = MemberValue(top.container, top.next++);
      const int32_t members = MemberCount(child);
      const Kept* kept = members > 0 ? Find(child) : nullptr;
      if (members == 0) {
        top.member_lines += 1;
        top.values += 1;
      } else if (kept != nullptr) {
        top.member_lines += kept->lines;
        top.values += kKeptValues;
      } else {
        open(child);  // top is not used after this
      }
      continue;
    }
    lines = ContainerLines(top.count, top.member_lines);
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
  Lines(container);  // counts it, and keeps its marks, when not yet done
  Member member{0, 0};
  if (const Kept* kept = Find(container); kept != nullptr && !kept->marks.empty()) {
    const auto after = std::upper_bound(kept->marks.begin(), kept->marks.end(), line);
    const auto mark = static_cast<int32_t>(after - kept->marks.begin()) - 1;
    member = {mark * kMarkStride, kept->marks[static_cast<std::size_t>(mark)]};
  }
  const int32_t count = MemberCount(container);
  while (member.index + 1 < count) {
    const int64_t lines = Lines(MemberValue(container, member.index));
    if (member.lines_before + lines > line) break;
    member.lines_before += lines;
    ++member.index;
  }
  return member;
}

}  // namespace vantory
