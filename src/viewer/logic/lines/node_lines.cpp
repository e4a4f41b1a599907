// The lines of the text pane that each row of a node takes.
#include "lines/node_lines.h"

#include <ujson/json_array.h>

namespace vantory {

NodeLines::NodeLines(const ujson::TZAbstractObject& value, bool sequence)
    : value_(value),
      sequence_(sequence && value.Kind() == ujson::ValueKind::kArray),
      members_(value) {}

LineSpan NodeLines::Row(int32_t row) {
  if (!sequence_) return members_.Row(row);
  const auto& values = *value_.As<ujson::TJSONArray>();
  if (row < 0 || row >= values.Count()) return {};
  while (static_cast<int32_t>(starts_.size()) <= row + 1) {
    const auto done = static_cast<int32_t>(starts_.size()) - 1;
    starts_.push_back(starts_.back() + MemberLines::LineBreaks(values.Find(done)) + 1);
  }
  const auto index = static_cast<std::size_t>(row);
  return {starts_[index], starts_[index + 1] - starts_[index]};
}

LineSpan NodeLines::PathSpan(std::span<const PathStep> path) {
  if (!sequence_) return members_.PathSpan(path);
  if (path.empty()) return {};
  const LineSpan row = Row(path.front().index);
  if (path.size() == 1 || row.count == 0) return row;
  const auto& values = *value_.As<ujson::TJSONArray>();
  const ujson::TZAbstractObject* item = values.Find(path.front().index);
  const LineSpan inside = MemberLines::PathSpan(item, path.subspan(1));
  if (inside.count == 0) return {};
  return {row.first + inside.first, inside.count};
}

}  // namespace vantory
