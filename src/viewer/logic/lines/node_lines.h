// The lines of the text pane that each row of a node takes, for linked panes
// and for going to a match: an ordinary container's rows, or the values of a
// sequence shown one after another.
#pragma once

#include <ujson/values.h>

#include <cstdint>
#include <span>
#include <vector>

#include "lines/member_lines.h"
#include "model/document_path.h"

namespace vantory {

class NodeLines {
 public:
  // value must outlive this and not change; sequence says value is the top of
  // a sequence, whose text has no brackets and no indentation.
  NodeLines(const ujson::TZAbstractObject& value, bool sequence);

  LineSpan Row(int32_t row);
  // The lines of the member or item at path below the node.
  LineSpan PathSpan(std::span<const PathStep> path);

 private:
  const ujson::TZAbstractObject& value_;
  bool sequence_;
  MemberLines members_;
  // A sequence's first lines of its values, as far as asked for.
  std::vector<int64_t> starts_{0};
};

}  // namespace vantory
