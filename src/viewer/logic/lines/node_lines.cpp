// The lines of the text pane that each row of a node takes.
#include "lines/node_lines.h"

#include <ujson/json_array.h>

namespace vantory {

NodeLines::NodeLines(const ujson::TZAbstractObject& value, bool sequence, IndentedLineIndex* index)
    : value_(value),
      sequence_(sequence && value.Kind() == ujson::ValueKind::kArray),
      own_index_(index == nullptr ? std::make_unique<IndentedLineIndex>() : nullptr),
      index_(index != nullptr ? *index : *own_index_),
      members_(value, &index_) {}

LineSpan NodeLines::Row(int32_t row) {
  if (!sequence_) return members_.Row(row);
  if (row < 0 || row >= MemberCount(&value_)) return {};
  // A sequence's values follow one another, with no brackets around them.
  const int64_t before = index_.LinesBefore(&value_, row, last_);
  last_ = {row, before};
  return {before, index_.Lines(MemberValue(&value_, row))};
}

LineSpan NodeLines::PathSpan(std::span<const PathStep> path) {
  if (!sequence_) return members_.PathSpan(path);
  if (path.empty()) return {};
  const LineSpan row = Row(path.front().index);
  if (path.size() == 1 || row.count == 0) return row;
  const ujson::TZAbstractObject* item = MemberValue(&value_, path.front().index);
  const LineSpan inside = MemberLines::PathSpan(item, path.subspan(1), index_);
  if (inside.count == 0) return {};
  return {row.first + inside.first, inside.count};
}

}  // namespace vantory
