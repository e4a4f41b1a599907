// The nodes a JSONPath query selected in a document.
#include "query/query_results.h"

#include <algorithm>

#include "document/parsed_document.h"
#include "model/document_path.h"
#include "text/text_conversion.h"

namespace vantory {

// Handles are sorted once here so that Contains is a binary search rather than a scan of every
// result.
QueryResults::QueryResults(std::shared_ptr<const ujson::TJSONDocument> document,
                           ujson::query::NodeList nodes)
    : document_(std::move(document)), nodes_(std::move(nodes)) {
  SortHandles();
}

QueryResults::QueryResults(std::shared_ptr<const IndexedDocument> document,
                           ujson::query::IndexedNodeList nodes)
    : indexed_(std::move(document)), indexed_nodes_(std::move(nodes)) {
  SortHandles();
}

// sorted_ holds the raw bits of each result's handle, ascending; a value selected twice appears
// twice, which binary_search still finds.
void QueryResults::SortHandles() {
  sorted_.reserve(static_cast<std::size_t>(Size()));
  for (int64_t i = 0; i < Size(); ++i) sorted_.push_back(Handle(i).bits);
  std::sort(sorted_.begin(), sorted_.end());
}

// Whether indexed_nodes_ is set picks the list; i must lie in [0, Size()).
ValueHandle QueryResults::Handle(int64_t i) const noexcept {
  const auto at = static_cast<std::size_t>(i);
  if (indexed_nodes_) return IndexedDocument::HandleOf(indexed_nodes_->Value(at));
  return ParsedDocument::HandleOf(&nodes_.Value(at));
}

QString QueryResults::Path(int64_t i) const {
  const auto at = static_cast<std::size_t>(i);
  return FromDocumentText(indexed_nodes_ ? indexed_nodes_->Path(at) : nodes_.Path(at));
}

// Parsed results give int32_t positions directly; indexed ones give int64_t positions, which are
// narrowed one by one below.
SearchMatch QueryResults::Match(int64_t i) const {
  const auto at = static_cast<std::size_t>(i);
  if (!indexed_nodes_) {
    const std::vector<int32_t> positions = nodes_.Positions(at);
    return {PathFromPositions(document_->Root(), positions), MatchPart::kValue};
  }
  // A window's path holds int32_t positions, as the tree's rows do.
  const std::vector<int64_t> wide = indexed_nodes_->Positions(at);
  const std::vector<int32_t> positions(wide.begin(), wide.end());
  return {PathFromPositions(*indexed_, indexed_->Root(), positions), MatchPart::kValue};
}

// An absent handle never counts as a result, whatever its bits.
bool QueryResults::Contains(ValueHandle value) const {
  return !value.IsAbsent() && std::binary_search(sorted_.begin(), sorted_.end(), value.bits);
}

bool QueryResults::Contains(const ujson::TZAbstractObject* value) const {
  return Contains(ParsedDocument::HandleOf(value));
}

// An indexed result is written by its document from the handle; a parsed one by the library's
// writer from the node itself.
bool QueryResults::WriteCompact(int64_t i, const ujson::TextSink& sink) const {
  if (indexed_nodes_) return indexed_->WriteCompact(Handle(i), sink);
  return ujson::WriteCompactText(&nodes_.Value(static_cast<std::size_t>(i)), sink);
}

// Results 1 and "a" give [1,"a"]: a comma precedes each result but the first, and the sink always
// returns true so no result is cut short.
std::string QueryResults::JsonArray() const {
  std::string text = "[";
  for (int64_t i = 0; i < Size(); ++i) {
    if (i > 0) text += ',';
    WriteCompact(i, [&text](std::string_view piece) {
      text.append(piece);
      return true;
    });
  }
  return text + ']';
}

}  // namespace vantory
