// A value's indented lines that keep their document alive and count in an
// index of their own: what a copy reads on another thread while the window
// goes on with the document, or lets go of it.
#pragma once

#include <ujson/json_document.h>
#include <ujson/values.h>

#include <functional>
#include <memory>

#include "lines/indented_line_index.h"
#include "lines/indented_lines.h"
#include "text_pane/line_source.h"

namespace vantory {

class DocumentLines final : public LineSource {
 public:
  // The root of a sequence gives its values in turn, as the text pane shows it.
  DocumentLines(std::shared_ptr<const ujson::TJSONDocument> document,
                const ujson::TZAbstractObject* value);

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
  std::shared_ptr<const ujson::TJSONDocument> document_;
  IndentedLineIndex index_;
  IndentedLines lines_;
};

// What a copy of value's lines reads on another thread: DocumentLines while
// the document lives, nullptr once it is gone. It does not keep the document
// alive itself; only a copy being written does.
std::function<std::unique_ptr<const LineSource>()> DocumentLinesFor(
    const std::shared_ptr<const ujson::TJSONDocument>& document,
    const ujson::TZAbstractObject* value);

}  // namespace vantory
