// The nodes a JSONPath query selected in a document, with what the panes ask
// of them: where each lies, whether a value is one of them, and their text.
#pragma once

#include <ujson/json_document.h>
#include <ujson/query/node_list.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "find/document_search.h"

namespace vantory {

class QueryResults {
 public:
  // The document is shared so that the nodes stay valid as long as the results.
  QueryResults(std::shared_ptr<const ujson::TJSONDocument> document, ujson::query::NodeList nodes);

  const std::shared_ptr<const ujson::TJSONDocument>& Document() const noexcept { return document_; }
  int64_t Size() const noexcept { return static_cast<int64_t>(nodes_.Size()); }
  const ujson::TZAbstractObject& Value(int64_t i) const noexcept {
    return nodes_.Value(static_cast<std::size_t>(i));
  }
  // The normalized path, e.g. $['store']['book'][0].
  QString Path(int64_t i) const;
  // Result i as a find match, for going to it as to a text match.
  SearchMatch Match(int64_t i) const;
  // Whether value is one of the results (a value selected twice counts once).
  bool Contains(const ujson::TZAbstractObject* value) const;
  // The results as one compact JSON array, in nodelist order.
  std::string JsonArray() const;

 private:
  std::shared_ptr<const ujson::TJSONDocument> document_;
  ujson::query::NodeList nodes_;
  // The results' values in address order, for Contains.
  std::vector<const ujson::TZAbstractObject*> sorted_;
};

}  // namespace vantory
