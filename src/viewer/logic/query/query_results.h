// The nodes a JSONPath query selected in a document, with what the panes ask
// of them: where each lies, whether a value is one of them, and their text.
#pragma once

#include <ujson/json_document.h>
#include <ujson/query/indexed_node_list.h>
#include <ujson/query/node_list.h>
#include <ujson/text_output.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/indexed_document.h"
#include "document/value_handle.h"
#include "find/document_search.h"

namespace vantory {

// Results of a parsed document or of an indexed text, asked for alike; a
// result is named by its handle in the shown document.
class QueryResults {
 public:
  // The document is shared so that the nodes stay valid as long as the results.
  QueryResults(std::shared_ptr<const ujson::TJSONDocument> document, ujson::query::NodeList nodes);
  QueryResults(std::shared_ptr<const IndexedDocument> document,
               ujson::query::IndexedNodeList nodes);

  // The parsed document, or nullptr for an indexed one.
  const std::shared_ptr<const ujson::TJSONDocument>& Document() const noexcept { return document_; }
  // The indexed document, or nullptr for a parsed one.
  const IndexedDocument* Indexed() const noexcept { return indexed_.get(); }
  int64_t Size() const noexcept {
    return static_cast<int64_t>(indexed_nodes_ ? indexed_nodes_->Size() : nodes_.Size());
  }
  // Result i's handle in the shown document.
  ValueHandle Handle(int64_t i) const noexcept;
  // The normalized path, e.g. $['store']['book'][0].
  QString Path(int64_t i) const;
  // Result i as a find match, for going to it as to a text match.
  SearchMatch Match(int64_t i) const;
  // Whether the value is one of the results (a value selected twice counts once).
  bool Contains(ValueHandle value) const;
  bool Contains(const ujson::TZAbstractObject* value) const;
  // Result i's compact text, handed to sink in pieces; false when it stopped.
  bool WriteCompact(int64_t i, const ujson::TextSink& sink) const;
  // The results as one compact JSON array, in nodelist order.
  std::string JsonArray() const;

 private:
  void SortHandles();

  std::shared_ptr<const ujson::TJSONDocument> document_;
  ujson::query::NodeList nodes_;
  std::shared_ptr<const IndexedDocument> indexed_;
  std::optional<ujson::query::IndexedNodeList> indexed_nodes_;
  // The results' handles in order, for Contains.
  std::vector<uint64_t> sorted_;
};

}  // namespace vantory
