// Where each member of a node starts in the node's indented text.
#include "lines/member_lines.h"

#include <ujson/indented_layout.h>

namespace vantory {
namespace {

std::unique_ptr<IndentedLineIndex> IndexUnlessGiven(IndentedLineIndex* given) {
  return given == nullptr ? std::make_unique<IndentedLineIndex>() : nullptr;
}

// A container that breaks its lines has its opening bracket on a line of its own.
int64_t OpeningLines(int32_t members) noexcept { return ujson::BreaksLines(members) ? 1 : 0; }

}  // namespace

MemberLines::MemberLines(const ujson::TZAbstractObject& container, IndentedLineIndex* index)
    : container_(container),
      own_index_(IndexUnlessGiven(index)),
      index_(index != nullptr ? *index : *own_index_),
      count_(MemberCount(&container)) {}

LineSpan MemberLines::Row(int32_t row) {
  if (row < 0 || row >= count_) return {};
  const int64_t before = index_.LinesBefore(&container_, row, last_);
  last_ = {row, before};
  return {OpeningLines(count_) + before, index_.Lines(MemberValue(&container_, row))};
}

LineSpan MemberLines::PathSpan(std::span<const PathStep> path) {
  if (path.empty()) return PathSpan(&container_, path, index_);
  const LineSpan row = Row(path.front().index);
  if (row.count == 0 || path.size() == 1) return row;
  const LineSpan inner =
      PathSpan(MemberValue(&container_, path.front().index), path.subspan(1), index_);
  if (inner.count == 0) return {};
  return {row.first + inner.first, inner.count};
}

LineSpan MemberLines::PathSpan(const ujson::TZAbstractObject* container,
                               std::span<const PathStep> path, IndentedLineIndex& index) {
  int64_t first = 0;
  const ujson::TZAbstractObject* value = container;
  for (const PathStep& step : path) {
    const int32_t count = MemberCount(value);
    if (step.index < 0 || step.index >= count) return {};
    first += OpeningLines(count) + index.LinesBefore(value, step.index);
    value = MemberValue(value, step.index);
  }
  return {first, index.Lines(value)};
}

LineSpan MemberLines::PathSpan(const ujson::TZAbstractObject* container,
                               std::span<const PathStep> path) {
  IndentedLineIndex index;
  return PathSpan(container, path, index);
}

}  // namespace vantory
