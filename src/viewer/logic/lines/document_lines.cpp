// A value's indented lines that keep their document alive.
#include "lines/document_lines.h"

#include <utility>

namespace vantory {
namespace {

IndentedLines LinesOf(const ujson::TJSONDocument& document, const ujson::TZAbstractObject* value,
                      IndentedLineIndex& index) {
  if (document.IsSequence() && value == &document.Root()) return IndentedLines(document, index);
  return IndentedLines(value, index);
}

}  // namespace

DocumentLines::DocumentLines(std::shared_ptr<const ujson::TJSONDocument> document,
                             const ujson::TZAbstractObject* value)
    : document_(std::move(document)), lines_(LinesOf(*document_, value, index_)) {}

std::function<std::unique_ptr<const LineSource>()> DocumentLinesFor(
    const std::shared_ptr<const ujson::TJSONDocument>& document,
    const ujson::TZAbstractObject* value) {
  return [weak = std::weak_ptr(document), value]() -> std::unique_ptr<const LineSource> {
    std::shared_ptr<const ujson::TJSONDocument> shown = weak.lock();
    if (shown == nullptr) return nullptr;
    return std::make_unique<DocumentLines>(std::move(shown), value);
  };
}

}  // namespace vantory
