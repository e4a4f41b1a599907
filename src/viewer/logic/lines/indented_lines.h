// The indented text of a value, made line by line straight from the document,
// so that no node's whole text is ever built.
#pragma once

#include <ujson/json_document.h>
#include <ujson/values.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lines/indented_line_index.h"
#include "lines/line_output.h"
#include "text_pane/line_source.h"

namespace vantory {

// The same text as the library's AsIndentedText(step), with CR LF between
// lines: of one value, or of a sequence's values in turn. The document and
// the index must outlive it; the index may be shared by every node of the
// document.
class IndentedLines final : public LineSource {
 public:
  IndentedLines(const ujson::TZAbstractObject* value, IndentedLineIndex& index,
                int32_t step = 2) noexcept;
  // The root of a document: a sequence gives its values one after another.
  IndentedLines(const ujson::TJSONDocument& document, IndentedLineIndex& index,
                int32_t step = 2) noexcept;

  int64_t LineCount() const override;
  // Empty for an index out of range. A line is found without counting the
  // lines after it.
  std::string Line(int64_t index) const override;
  void AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                   std::vector<std::string>& lines) const override;

  // Lines [first, first + count) joined by CR LF, in chunks of about
  // kChunkBytes (a single longer line comes whole); count is cut at the end.
  // False when the sink stopped it.
  bool WriteLines(int64_t first, int64_t count, const TextSink& sink) const override;

  // Lines up to where the count in progress has reached, and no fewer than
  // every member's one line while they are few: lines found without a long walk.
  int64_t LinesSoFar() const override;
  // Counts the value's lines in slices, in the index shared by the document.
  bool CountSome(int64_t work) override;

  // The most lines LinesSoFar gives ahead of the count: lines that far in are
  // found by a short scan of the members.
  static constexpr int64_t kLinesBeforeCount = 10'000;

  static constexpr std::size_t kChunkBytes = kLineChunkBytes;

 private:
  // The value whose lines CountSome counts: a sequence of one is its value's text.
  const ujson::TZAbstractObject* CountedValue() const noexcept;
  // A lower bound from the members alone.
  int64_t LinesOfMembers() const;

  const ujson::TZAbstractObject* value_;
  IndentedLineIndex& index_;
  int32_t step_;
  bool sequence_ = false;
  // The line count, once CountSome has finished it.
  std::optional<int64_t> counted_;
};

}  // namespace vantory
