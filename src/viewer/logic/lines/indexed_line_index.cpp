// Line counts of an indexed document's indented text, kept for large subtrees.
#include "lines/indexed_line_index.h"

#include <algorithm>
#include <utility>

namespace vantory {

using ujson::IndexedNode;

namespace {

std::size_t FilterBit(IndexedNode container) noexcept {
  // Offsets of nested containers lie close together: a multiplicative hash
  // spreads them over the filter.
  const uint64_t mixed = static_cast<uint64_t>(container.offset) * 0x9E3779B97F4A7C15ULL;
  // The product's high bits, taken modulo kFilterBits, pick one filter bit; containers may share a
  // bit, so a set bit only means kept_ might hold the container.
  return static_cast<std::size_t>(mixed >> 40) % IndexedLineIndex::kFilterBits;
}

}  // namespace

void IndexedLineIndex::Clear() noexcept {
  kept_.clear();
  // The filter is cleared with kept_, and the count in progress is dropped, so a later CountSome
  // starts afresh.
  std::fill(maybe_kept_.begin(), maybe_kept_.end(), 0);
  resumed_.reset();
  resumed_count_ = {IndexedLayoutWalk(index_), {}};
  pending_at_.clear();
  pending_indexed_ = false;
}

// An estimate: each map entry's key, counts and pointers, the filter words, and every marks
// vector's capacity.
std::size_t IndexedLineIndex::MemoryBytes() const noexcept {
  // A map node holds the key, the counts and two pointers; a bucket one more.
  constexpr std::size_t kPerKept = sizeof(std::size_t) + sizeof(Kept) + 3 * sizeof(void*);
  std::size_t bytes = kept_.size() * kPerKept + maybe_kept_.size() * sizeof(uint64_t);
  for (const auto& [offset, kept] : kept_) bytes += kept.marks.capacity() * sizeof(int64_t);
  return bytes;
}

const IndexedLineIndex::Kept* IndexedLineIndex::Find(IndexedNode container) const {
  const std::size_t bit = FilterBit(container);
  // A clear bit proves the container is not kept, so the hash map is looked up only for set bits.
  if ((maybe_kept_[bit / 64] >> (bit % 64) & 1) == 0) return nullptr;
  const auto found = kept_.find(container.offset);
  return found == kept_.end() ? nullptr : &found->second;
}

std::optional<int64_t> IndexedLineIndex::KnownLines(IndexedNode value) const {
  if (!IsContainer(index_, value)) return 1;
  if (const Kept* kept = Find(value)) return kept->lines;
  if (index_.Count(value) == 0) return 1;
  return std::nullopt;
}

// Scalars, empty containers and kept containers need no walk; anything else is counted whole.
int64_t IndexedLineIndex::Lines(IndexedNode value) {
  if (const auto known = KnownLines(value)) return *known;
  return Count(value);
}

int64_t IndexedLineIndex::LinesUpTo(IndexedNode value, int64_t limit) {
  if (const auto known = KnownLines(value)) return std::min(*known, limit);
  // The count in progress may already show limit lines without a new walk.
  if (LinesSeen(value) >= limit) return limit;
  Counting counting = StartCount(value);
  Limits limits;
  limits.lines = limit;
  const auto lines = Walk(counting, limits);
  // A walk stopped by the lines limit returns limit; the inner containers it closed before
  // stopping stay kept.
  return lines ? std::min(*lines, limit) : limit;
}

std::optional<int64_t> IndexedLineIndex::CountSome(IndexedNode value, int64_t values) {
  if (const auto known = KnownLines(value)) return known;
  // The same value goes on where its last slice stopped; another value, or a finished walk, starts
  // a new count.
  if (resumed_ != value || resumed_count_.walk.Done()) {
    resumed_ = value;
    resumed_count_ = StartCount(value);
  }
  Limits limits;
  limits.values = values;
  const auto lines = Walk(resumed_count_, limits);
  // The stack has moved, so the slots in pending_at_ are stale; FindPending rebuilds them when
  // first asked.
  pending_indexed_ = false;
  if (lines) {
    // Once finished, the value is kept or cheap to count again, so the count in progress is
    // dropped.
    resumed_.reset();
    resumed_count_ = {IndexedLayoutWalk(index_), {}};
  }
  return lines;
}

const IndexedLineIndex::Pending* IndexedLineIndex::FindPending(IndexedNode container) {
  if (!resumed_) return nullptr;
  // Built at most once per slice: every open container's offset mapped to its slot in the stack.
  if (!pending_indexed_) {
    pending_at_.clear();
    for (std::size_t at = 0; at < resumed_count_.stack.size(); ++at) {
      pending_at_.emplace(resumed_count_.stack[at].container.offset, at);
    }
    pending_indexed_ = true;
  }
  const auto found = pending_at_.find(container.offset);
  return found == pending_at_.end() ? nullptr : &resumed_count_.stack[found->second];
}

int64_t IndexedLineIndex::LinesSeen(IndexedNode container) {
  const Pending* pending = FindPending(container);
  // Lines from its opening bracket to where the walk stands, both counted: opened at break 10,
  // walk at break 25, gives 16.
  return pending == nullptr ? 0 : resumed_count_.walk.LineBreaks() - pending->first_line + 1;
}

bool IndexedLineIndex::Prepare(IndexedNode value, const std::function<bool()>& keep_going) {
  if (KnownLines(value)) return true;
  // Count gives -1 only when keep_going said stop.
  return Count(value, &keep_going) >= 0;
}

int64_t IndexedLineIndex::Count(IndexedNode container, const std::function<bool()>* keep_going) {
  Counting counting = StartCount(container);
  Limits limits;
  limits.keep_going = keep_going;
  return Walk(counting, limits).value_or(-1);
}

// Follows the layout's walk, skipping the subtrees already kept, and keeps
// what is costly to count again.
std::optional<int64_t> IndexedLineIndex::Walk(Counting& counting, const Limits& limits) {
  // keep_going is asked once per 2^20 member steps.
  constexpr int64_t kValuesBetweenAsks = int64_t{1} << 20;
  int64_t until_ask = kValuesBetweenAsks;
  int64_t values_left = limits.values;
  IndexedLayoutWalk& walk = counting.walk;
  std::vector<Pending>& stack = counting.stack;
  IndexedLayoutEvent event;
  while (walk.Next(event)) {
    switch (event.type) {
      case IndexedLayoutEvent::Type::kOpen:
        // Only inner containers are skipped. A skipped one adds kKeptValues - 1 values to its
        // parent, plus the one its member step added, so a parent holding a kept container is
        // itself kept.
        if (const Kept* kept = stack.empty() ? nullptr : Find(event.value)) {
          walk.SkipContainer(kept->lines);
          stack.back().values += kKeptValues - 1;
          break;
        }
        stack.push_back(Pending{event.value, event.index, walk.LineBreaks(), 0, {}});
        if (event.index >= kMarkedMembers)
          stack.back().marks.reserve(event.index / kMarkStride + 1);
        break;
      case IndexedLayoutEvent::Type::kMember: {
        Pending& top = stack.back();
        if (top.count >= kMarkedMembers && event.index % kMarkStride == 0) {
          // The break before this member is already counted, so this is the earlier members' lines
          // without the opening bracket's line: member 0 gives 0.
          top.marks.push_back(walk.LineBreaks() - top.first_line - 1);
        }
        top.values += 1;
        if (limits.keep_going != nullptr && --until_ask == 0) {
          if (!(*limits.keep_going)()) return std::nullopt;
          until_ask = kValuesBetweenAsks;
        }
        // Stops only right after a member step, so the stack stays resumable; the lines limit
        // compares lines begun, breaks + 1.
        if (--values_left <= 0 || walk.LineBreaks() + 1 >= limits.lines) return std::nullopt;
        break;
      }
      case IndexedLayoutEvent::Type::kClose: {
        // The close's own break is already counted, so both bracket lines are included: [1, 2]
        // opens at L and closes at L + 3, giving 4.
        const int64_t lines = walk.LineBreaks() - stack.back().first_line + 1;
        const int64_t values = stack.back().values;
        Keep(stack.back(), lines);
        stack.pop_back();
        // The start container closes last; its lines are the result.
        if (stack.empty()) return lines;
        // A parent's values take in the child's whole subtree.
        stack.back().values += values;
        break;
      }
      case IndexedLayoutEvent::Type::kValue:
        break;
    }
  }
  // The loop ends without a close only when the walk opened nothing, so the start value has one
  // line.
  return 1;  // a value without members
}

void IndexedLineIndex::Keep(Pending& counted, int64_t lines) {
  // Small subtrees are cheap to walk again and are not kept, unless they hold marks, which line
  // lookups need; the + 1 counts the container itself.
  if (counted.values + 1 < kKeptValues && counted.marks.empty()) return;
  kept_.insert_or_assign(counted.container.offset, Kept{lines, std::move(counted.marks)});
  const std::size_t bit = FilterBit(counted.container);
  maybe_kept_[bit / 64] |= uint64_t{1} << (bit % 64);
}

// kept tells the caller whether the marks are complete; marks of a pending container cover only
// the members counted so far.
const std::vector<int64_t>* IndexedLineIndex::MarksOf(IndexedNode container, bool& kept) {
  if (const Kept* found = Find(container)) {
    kept = true;
    return &found->marks;
  }
  kept = false;
  const Pending* pending = FindPending(container);
  return pending != nullptr ? &pending->marks : nullptr;
}

IndexedLineIndex::Member IndexedLineIndex::MemberAt(IndexedNode container, int64_t line) {
  Member member;
  bool kept = false;
  const std::vector<int64_t>* marks = MarksOf(container, kept);
  if (marks != nullptr && !marks->empty()) {
    const auto after = std::upper_bound(marks->begin(), marks->end(), line);
    const auto mark = static_cast<std::size_t>(after - marks->begin()) - 1;
    member.index = mark * kMarkStride;
    member.lines_before = (*marks)[mark];
  }
  const std::size_t count = index_.Count(container);
  if (member.index < count) member.child = index_.Child(container, member.index);
  while (member.index < count) {
    // Members of a counted container are quick to count again or kept.
    const int64_t left = line - member.lines_before;
    // Members of a kept container are cheap to count. Elsewhere LinesUpTo stops at left + 1 lines,
    // enough to tell whether the line falls inside this member, without counting a large member
    // whole.
    const int64_t lines =
        kept ? Lines(member.child.value) : LinesUpTo(member.child.value, left + 1);
    // left is the line's offset from this member's first line, so lines > left means the member
    // holds it.
    if (lines > left) break;
    member.lines_before += lines;
    if (++member.index < count) member.child = index_.NextChild(container, member.child);
  }
  return member;
}

IndexedLineIndex::Member IndexedLineIndex::MemberStart(IndexedNode container, std::size_t member,
                                                       std::optional<Member> from) {
  // With no byte limit MemberStartWithin never gives nothing.
  return *MemberStartWithin(container, member, from, SIZE_MAX);
}

std::optional<IndexedLineIndex::Member> IndexedLineIndex::MemberStartWithin(
    IndexedNode container, std::size_t member, std::optional<Member> from, std::size_t max_bytes) {
  const std::size_t count = index_.Count(container);
  // A child ref is read again only where the walk starts afresh.
  const auto start_at = [&](std::size_t index, int64_t lines_before) {
    Member start{index, lines_before, {}};
    if (index < count) start.child = index_.Child(container, index);
    return start;
  };
  const Kept* kept = Find(container);
  if (kept != nullptr && !kept->marks.empty()) {
    // Members past the last mark start from that last mark.
    const std::size_t mark = std::min(member / kMarkStride, kept->marks.size() - 1);
    // A given from is kept only when it lies between the mark and member, and so is nearer.
    if (!from || mark * kMarkStride > from->index || from->index > member) {
      from = start_at(mark * kMarkStride, kept->marks[mark]);
    }
  }
  if (!from || from->index > member) from = start_at(0, 0);
  // Members reached from a kept mark are few, and their counts mostly kept.
  const bool marked = kept != nullptr && !kept->marks.empty();
  // Without marks, the text offsets from from to member stand for the scan's cost; above max_bytes
  // nothing is returned.
  if (max_bytes != SIZE_MAX && !marked && member < count && member > from->index &&
      index_.Child(container, member).value.offset - from->child.value.offset > max_bytes) {
    return std::nullopt;
  }
  // Each member's full lines are summed; a member not yet kept is counted by Lines.
  for (; from->index < member; ++from->index) {
    from->lines_before += Lines(from->child.value);
    if (from->index + 1 < count) from->child = index_.NextChild(container, from->child);
  }
  return *from;
}

}  // namespace vantory
