// The indented text of an indexed document's value, made line by line from
// the text, so that no node's whole text and no container's values are made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/indexed_document.h"
#include "document/sequential_pages.h"
#include "document/value_handle.h"
#include "lines/indexed_line_index.h"
#include "text_pane/line_source.h"

namespace vantory {

// The same lines IndentedLines gives for the parsed value of the same text:
// the library's layout, each leaf as the library's writer writes it (numbers
// and escapes normalised), CR LF between lines. The sequence root gives its
// values in turn. The document and the line index (of that document) must
// outlive it. CountSome lets go of the text's pages behind the count.
class IndexedLines final : public LineSource {
 public:
  IndexedLines(const IndexedDocument& document, ValueHandle value, IndexedLineIndex& index,
               int32_t step = 2) noexcept;

  int64_t LineCount() const override;
  std::string Line(int64_t index) const override;
  void AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                   std::vector<std::string>& lines) const override;
  bool WriteLines(int64_t first, int64_t count, const TextSink& sink) const override;

  int64_t LinesSoFar() const override;
  bool CountSome(int64_t work) override;

 private:
  ujson::IndexedNode CountedValue() const;
  int64_t LinesOfMembers() const;

  ujson::IndexedNode value_;
  IndexedLineIndex& index_;
  int32_t step_;
  bool sequence_ = false;
  std::optional<int64_t> counted_;
  // The count reads the whole text in turn; what it passed may leave memory,
  // besides what the lines last given (a pane's) were read from.
  mutable SequentialPages pages_;
};

}  // namespace vantory
