// The lines each row of a node takes, for either kind of document: what the
// view keeps for linked panes and for going to a match.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "document/shown_document.h"
#include "document/value_handle.h"
#include "lines/indented_line_index.h"
#include "lines/indexed_line_index.h"
#include "lines/indexed_node_lines.h"
#include "lines/member_lines.h"
#include "lines/node_lines.h"
#include "model/document_path.h"

namespace vantory {

class ShownNodeLines {
 public:
  // value is a node of document; the document must outlive this, and so must
  // the line index of its kind when given (see MakeNodeLines).
  ShownNodeLines(const ShownDocument& document, ValueHandle value, IndentedLineIndex* parsed_index,
                 IndexedLineIndex* indexed_index = nullptr);

  LineSpan Row(int32_t row);
  LineSpan PathSpan(std::span<const PathStep> path);

 private:
  // Exactly one is set, by the document's kind.
  std::unique_ptr<NodeLines> parsed_;
  std::unique_ptr<IndexedNodeLines> indexed_;
};

}  // namespace vantory
