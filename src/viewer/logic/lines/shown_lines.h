// The text pane's lines of a node of either kind of document: values walked
// for a parsed document, the text walked for an indexed one.
#pragma once

#include <functional>
#include <memory>

#include "document/indexed_document.h"
#include "document/shown_document.h"
#include "document/value_handle.h"
#include "lines/indented_line_index.h"
#include "lines/indexed_line_index.h"
#include "lines/indexed_lines.h"
#include "text_pane/line_source.h"

namespace vantory {

// The lines of value (the sequence root gives its values in turn), counting in
// the document's line index of its kind: parsed_index for a parsed document,
// indexed_index for an indexed one (without one, the source counts in an
// index of its own). The document and the indexes must outlive the source.
std::unique_ptr<LineSource> MakeNodeLines(const ShownDocument& document, ValueHandle value,
                                          IndentedLineIndex& parsed_index,
                                          IndexedLineIndex* indexed_index = nullptr);

// An indexed document's lines that count in an index of their own and, when
// given an owner, keep the document alive: what a copy reads on another thread.
class IndexedDocumentLines final : public LineSource {
 public:
  IndexedDocumentLines(std::shared_ptr<const ShownDocument> owner, const IndexedDocument& document,
                       ValueHandle value);

  int64_t LineCount() const override { return lines_.LineCount(); }
  std::string Line(int64_t index) const override { return lines_.Line(index); }
  void AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                   std::vector<std::string>& lines) const override {
    lines_.AppendLines(first, count, max_bytes, lines);
  }
  bool WriteLines(int64_t first, int64_t count, const TextSink& sink) const override {
    return lines_.WriteLines(first, count, sink);
  }
  int64_t LinesSoFar() const override { return lines_.LinesSoFar(); }
  bool CountSome(int64_t work) override { return lines_.CountSome(work); }

 private:
  std::shared_ptr<const ShownDocument> owner_;
  IndexedLineIndex index_;
  IndexedLines lines_;
};

// What a copy of value's lines reads on another thread, for either kind of
// document: a source that keeps the document alive while the document lives,
// nullptr once it is gone. It does not keep the document alive itself.
std::function<std::unique_ptr<const LineSource>()> ShownLinesFor(
    const std::shared_ptr<const ShownDocument>& document, ValueHandle value);

}  // namespace vantory
