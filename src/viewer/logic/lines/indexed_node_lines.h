// The lines of the text pane that each row of an indexed document's node
// takes: the counterpart of NodeLines, with the same answers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "document/indexed_document.h"
#include "document/value_handle.h"
#include "lines/indexed_line_index.h"
#include "lines/member_lines.h"
#include "model/document_path.h"

namespace vantory {

class IndexedNodeLines {
 public:
  // The document must outlive this, and so must index when given (without
  // one, the counts are kept here). The sequence root's rows are its values,
  // shown one after another without brackets.
  IndexedNodeLines(const IndexedDocument& document, ValueHandle value,
                   IndexedLineIndex* index = nullptr);

  // row's member, item or value; an empty span for a row out of range.
  LineSpan Row(int32_t row);
  // The lines of the member or item at path below the node; an empty span
  // for a path that leads nowhere.
  LineSpan PathSpan(std::span<const PathStep> path);
  // The same below any container, without the rows' cache.
  static LineSpan PathSpan(ujson::IndexedNode container, std::span<const PathStep> path,
                           IndexedLineIndex& index);

 private:
  // The most text a lookup counts through before the line index has kept
  // the container's marks: about a twentieth of a second.
  static constexpr std::size_t kMostBytes = std::size_t{2} << 20;

  ujson::IndexedNode value_;
  bool sequence_;
  std::unique_ptr<IndexedLineIndex> own_index_;
  IndexedLineIndex& index_;
  std::size_t count_;
  // The last row asked for, where the next one's count may start.
  std::optional<IndexedLineIndex::Member> last_;
};

}  // namespace vantory
