// Where each row of an indexed document's node starts in the node's text.
#include "lines/indexed_node_lines.h"

namespace vantory {

using ujson::IndexedNode;

namespace {

std::size_t MembersOf(const ujson::JsonIndex& index, IndexedNode value) {
  return IsContainer(index, value) ? index.Count(value) : 0;
}

// A container that breaks its lines has its opening bracket on a line of its own.
int64_t OpeningLines(std::size_t members) noexcept { return BreaksLines(members) ? 1 : 0; }

// A step's position when the container has it.
bool Within(const PathStep& step, std::size_t count) noexcept {
  return step.index >= 0 && static_cast<std::size_t>(step.index) < count;
}

}  // namespace

IndexedNodeLines::IndexedNodeLines(const IndexedDocument& document, ValueHandle value,
                                   IndexedLineIndex* index)
    : value_(IndexedDocument::NodeOf(value)),
      sequence_(document.IsSequence() && value == document.Root()),
      own_index_(index == nullptr ? std::make_unique<IndexedLineIndex>(document.Index()) : nullptr),
      index_(index != nullptr ? *index : *own_index_),
      count_(MembersOf(document.Index(), value_)) {}

LineSpan IndexedNodeLines::Row(int32_t row) {
  if (row < 0 || static_cast<std::size_t>(row) >= count_) return {};
  const std::optional<IndexedLineIndex::Member> found =
      index_.MemberStartWithin(value_, static_cast<std::size_t>(row), last_, kMostBytes);
  // Not counted that far yet: the text stays where it is for now.
  if (!found) return {};
  const IndexedLineIndex::Member member = *found;
  last_ = member;
  // A sequence's values follow one another, with no brackets around them.
  const int64_t opening = sequence_ ? 0 : OpeningLines(count_);
  return {opening + member.lines_before, index_.Lines(member.child.value)};
}

LineSpan IndexedNodeLines::PathSpan(std::span<const PathStep> path) {
  if (path.empty()) return sequence_ ? LineSpan{} : PathSpan(value_, path, index_);
  const LineSpan row = Row(path.front().index);
  if (row.count == 0 || path.size() == 1) return row;
  const LineSpan inner = PathSpan(last_->child.value, path.subspan(1), index_);
  if (inner.count == 0) return {};
  return {row.first + inner.first, inner.count};
}

LineSpan IndexedNodeLines::PathSpan(IndexedNode container, std::span<const PathStep> path,
                                    IndexedLineIndex& index) {
  int64_t first = 0;
  IndexedNode value = container;
  for (const PathStep& step : path) {
    const std::size_t count = MembersOf(index.Index(), value);
    if (!Within(step, count)) return {};
    const std::optional<IndexedLineIndex::Member> member =
        index.MemberStartWithin(value, static_cast<std::size_t>(step.index), {}, kMostBytes);
    if (!member) return {};
    first += OpeningLines(count) + member->lines_before;
    value = member->child.value;
  }
  return {first, index.Lines(value)};
}

}  // namespace vantory
