// Where each member of a node starts in the node's indented text.
#include "lines/member_lines.h"

#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include "model/value_rows.h"

namespace vantory {

MemberLines::MemberLines(const ujson::TZAbstractObject& container)
    : container_(container), count_(vantory::RowCount(&container)) {
  // A container of one keeps its member on its opening line; of more, the
  // opening bracket has a line of its own.
  if (count_ > 0) starts_.push_back(count_ == 1 ? 0 : 1);
}

LineSpan MemberLines::Row(int32_t row) {
  if (row < 0 || row >= count_) return {};
  while (static_cast<int32_t>(starts_.size()) <= row) {
    const auto previous = static_cast<int32_t>(starts_.size()) - 1;
    starts_.push_back(starts_.back() + 1 + LineBreaks(RowValue(container_, previous)));
  }
  return {starts_[static_cast<size_t>(row)], 1 + LineBreaks(RowValue(container_, row))};
}

LineSpan MemberLines::PathSpan(std::span<const PathStep> path) {
  if (path.empty()) return PathSpan(&container_, path);
  const LineSpan row = Row(path.front().index);
  if (row.count == 0 || path.size() == 1) return row;
  const LineSpan inner = PathSpan(RowValue(container_, path.front().index), path.subspan(1));
  if (inner.count == 0) return {};
  return {row.first + inner.first, inner.count};
}

LineSpan MemberLines::PathSpan(const ujson::TZAbstractObject* container,
                               std::span<const PathStep> path) {
  int64_t first = 0;
  const ujson::TZAbstractObject* value = container;
  for (const PathStep& step : path) {
    const int32_t count = vantory::RowCount(value);
    if (step.index < 0 || step.index >= count) return {};
    if (count >= 2) {
      first += 1 + step.index;
      for (int32_t row = 0; row < step.index; ++row) first += LineBreaks(RowValue(*value, row));
    }
    value = RowValue(*value, step.index);
  }
  return {first, 1 + LineBreaks(value)};
}

int64_t MemberLines::LineBreaks(const ujson::TZAbstractObject* value) {
  int64_t breaks = 0;
  std::vector<const ujson::TZAbstractObject*> pending{value};
  while (!pending.empty()) {
    const ujson::TZAbstractObject* container = pending.back();
    pending.pop_back();
    const int32_t count = vantory::RowCount(container);
    if (count >= 2) breaks += count + 1;  // one before each member and one before the close
    for (int32_t row = 0; row < count; ++row) {
      const ujson::TZAbstractObject* child = RowValue(*container, row);
      if (vantory::RowCount(child) > 0) pending.push_back(child);
    }
  }
  return breaks;
}

}  // namespace vantory
