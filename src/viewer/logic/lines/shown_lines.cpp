// The text pane's lines of a node of either kind of document.
#include "lines/shown_lines.h"

#include <utility>

#include "document/parsed_document.h"
#include "lines/document_lines.h"
#include "lines/indented_lines.h"

namespace vantory {

std::unique_ptr<LineSource> MakeNodeLines(const ShownDocument& document, ValueHandle value,
                                          IndentedLineIndex& parsed_index,
                                          IndexedLineIndex* indexed_index) {
  if (const ujson::TJSONDocument* parsed = document.Parsed()) {
    if (parsed->IsSequence() && value == document.Root()) {
      return std::make_unique<IndentedLines>(*parsed, parsed_index);
    }
    return std::make_unique<IndentedLines>(ParsedDocument::ValueOf(value), parsed_index);
  }
  const auto& indexed = dynamic_cast<const IndexedDocument&>(document);
  if (indexed_index == nullptr) {
    return std::make_unique<IndexedDocumentLines>(nullptr, indexed, value);
  }
  return std::make_unique<IndexedLines>(indexed, value, *indexed_index);
}

IndexedDocumentLines::IndexedDocumentLines(std::shared_ptr<const ShownDocument> owner,
                                           const IndexedDocument& document, ValueHandle value)
    : owner_(std::move(owner)), index_(document.Index()), lines_(document, value, index_) {}

std::function<std::unique_ptr<const LineSource>()> ShownLinesFor(
    const std::shared_ptr<const ShownDocument>& document, ValueHandle value) {
  if (const ujson::TJSONDocument* parsed = document->Parsed()) {
    // The parsed document lives as long as the adapter that holds it.
    return DocumentLinesFor(std::shared_ptr<const ujson::TJSONDocument>(document, parsed),
                            ParsedDocument::ValueOf(value));
  }
  return [weak = std::weak_ptr(document), value]() -> std::unique_ptr<const LineSource> {
    std::shared_ptr<const ShownDocument> shown = weak.lock();
    if (shown == nullptr) return nullptr;
    const auto& indexed = dynamic_cast<const IndexedDocument&>(*shown);
    return std::make_unique<IndexedDocumentLines>(std::move(shown), indexed, value);
  };
}

}  // namespace vantory
