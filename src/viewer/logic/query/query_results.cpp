// The nodes a JSONPath query selected in a document.
#include "query/query_results.h"

#include <ujson/text_output.h>

#include <algorithm>

#include "text/text_conversion.h"

namespace vantory {

QueryResults::QueryResults(std::shared_ptr<const ujson::TJSONDocument> document,
                           ujson::query::NodeList nodes)
    : document_(std::move(document)), nodes_(std::move(nodes)) {
  sorted_.reserve(nodes_.Size());
  for (std::size_t i = 0; i < nodes_.Size(); ++i) sorted_.push_back(&nodes_.Value(i));
  std::sort(sorted_.begin(), sorted_.end(), std::less<>());
}

QString QueryResults::Path(int64_t i) const {
  return FromDocumentText(nodes_.Path(static_cast<std::size_t>(i)));
}

SearchMatch QueryResults::Match(int64_t i) const {
  const std::vector<int32_t> positions = nodes_.Positions(static_cast<std::size_t>(i));
  return {PathFromPositions(document_->Root(), positions), MatchPart::kValue};
}

bool QueryResults::Contains(const ujson::TZAbstractObject* value) const {
  return std::binary_search(sorted_.begin(), sorted_.end(), value, std::less<>());
}

std::string QueryResults::JsonArray() const {
  std::string text = "[";
  for (std::size_t i = 0; i < nodes_.Size(); ++i) {
    if (i > 0) text += ',';
    ujson::WriteCompactText(&nodes_.Value(i), [&text](std::string_view piece) {
      text.append(piece);
      return true;
    });
  }
  return text + ']';
}

}  // namespace vantory
