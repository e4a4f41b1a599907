// The lines of the text pane that each row of a node takes, for linked panes
// and for going to a match: an ordinary container's rows, or the values of a
// sequence shown one after another.
#pragma once

#include <ujson/values.h>

#include <cstdint>
#include <memory>
#include <span>

#include "lines/indented_line_index.h"
#include "lines/member_lines.h"
#include "model/document_path.h"

namespace vantory {

class NodeLines {
 public:
  // value must outlive this and not change; sequence says value is the top of
  // a sequence, whose text has no brackets and no indentation. index is the
  // document's line index that the text pane counts in, or none.
  NodeLines(const ujson::TZAbstractObject& value, bool sequence,
            IndentedLineIndex* index = nullptr);

  LineSpan Row(int32_t row);
  // The lines of the member or item at path below the node.
  LineSpan PathSpan(std::span<const PathStep> path);

 private:
  const ujson::TZAbstractObject& value_;
  bool sequence_;
  std::unique_ptr<IndentedLineIndex> own_index_;
  IndentedLineIndex& index_;
  MemberLines members_;
  // A sequence's last row asked for, where the next one's count may start.
  IndentedLineIndex::Member last_{0, 0};
};

}  // namespace vantory
