// The lines each row of a node takes, for either kind of document.
#include "lines/shown_node_lines.h"

#include "document/indexed_document.h"
#include "document/parsed_document.h"

namespace vantory {

ShownNodeLines::ShownNodeLines(const ShownDocument& document, ValueHandle value,
                               IndentedLineIndex* parsed_index, IndexedLineIndex* indexed_index) {
  if (document.Parsed() != nullptr) {
    const bool sequence = document.IsSequence() && value == document.Root();
    parsed_ = std::make_unique<NodeLines>(*ParsedDocument::ValueOf(value), sequence, parsed_index);
  } else {
    indexed_ = std::make_unique<IndexedNodeLines>(dynamic_cast<const IndexedDocument&>(document),
                                                  value, indexed_index);
  }
}

LineSpan ShownNodeLines::Row(int32_t row) {
  return parsed_ != nullptr ? parsed_->Row(row) : indexed_->Row(row);
}

LineSpan ShownNodeLines::PathSpan(std::span<const PathStep> path) {
  return parsed_ != nullptr ? parsed_->PathSpan(path) : indexed_->PathSpan(path);
}

}  // namespace vantory
