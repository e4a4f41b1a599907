// Where each member of a node starts in the node's indented text, for a text
// pane that follows the list.
#pragma once

#include <ujson/values.h>

#include <cstdint>
#include <memory>
#include <span>

#include "lines/indented_line_index.h"
#include "model/document_path.h"

namespace vantory {

struct LineSpan {
  int64_t first = 0;  // 0-based line of the node's text where the member starts
  int64_t count = 0;  // lines the member takes
  bool operator==(const LineSpan& other) const = default;
};

// The lines of the text that NodeText gives for a container (indented with
// step 2), counted from the values without writing the text, in the line
// index that the text pane counts in too. Rows are counted as far as they are
// asked for, so a row near the top of a large node costs little.
class MemberLines {
 public:
  // container must outlive this and not change; so must index, when given
  // (without one, the counts are kept here).
  explicit MemberLines(const ujson::TZAbstractObject& container,
                       IndentedLineIndex* index = nullptr);

  int32_t RowCount() const noexcept { return count_; }
  // row's member or item; an empty span for a row out of range.
  LineSpan Row(int32_t row);

  // The lines of the member or item at path below the container (a match's
  // path past its node, say), in the container's text; the first step uses the
  // rows counted so far. An empty span for a path that leads nowhere.
  LineSpan PathSpan(std::span<const PathStep> path);
  // The same without the rows' cache, counting in index.
  static LineSpan PathSpan(const ujson::TZAbstractObject* container, std::span<const PathStep> path,
                           IndentedLineIndex& index);
  // The same, counting afresh.
  static LineSpan PathSpan(const ujson::TZAbstractObject* container,
                           std::span<const PathStep> path);

 private:
  const ujson::TZAbstractObject& container_;
  std::unique_ptr<IndentedLineIndex> own_index_;
  IndentedLineIndex& index_;
  int32_t count_ = 0;
  // The last row asked for, where the next one's count may start.
  IndentedLineIndex::Member last_{0, 0};
};

}  // namespace vantory
