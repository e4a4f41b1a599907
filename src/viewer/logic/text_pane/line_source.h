// What a text pane reads: a text as numbered lines, made on demand.
#pragma once

#include <ujson/text_output.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantory {

// Takes the next chunk of text; false stops the writing. The library's own, so
// that its writers hand their pieces straight to a pane's copy.
using TextSink = ujson::TextSink;

// Lines are numbered from 0; a line holds no line break. Bytes are the
// document's, in the active code page. A source may make its lines on demand
// and learn its line count late: LinesSoFar() and CountSome() let a pane show
// the first lines before the count is known.
class LineSource {
 public:
  LineSource() = default;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;
  virtual ~LineSource() = default;

  // At least 1: an empty text has one empty line. May walk the whole text
  // the first time.
  virtual int64_t LineCount() const = 0;
  // index in [0, LineCount()); empty past the end.
  virtual std::string Line(int64_t index) const = 0;

  // The line's bytes: a view of the source's own text, or of buffer, which
  // then holds them.
  virtual std::string_view View(int64_t index, std::string& buffer) const {
    buffer = Line(index);
    return buffer;
  }
  // Appends lines [first, first + count), cut at the end of the text, and
  // stops early after the line that brings their bytes past max_bytes.
  virtual void AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                           std::vector<std::string>& lines) const;
  // Lines [first, first + count) with their breaks between them, in chunks;
  // false when the sink stopped it.
  virtual bool WriteLines(int64_t first, int64_t count, const TextSink& sink) const;
  // The same as UTF-8, whatever the active code page.
  bool WriteUtf8Lines(int64_t first, int64_t count, const TextSink& sink) const;
  // The bytes that end line index (a break between it and the next line).
  virtual std::string_view BreakAfter(int64_t /*index*/) const { return "\r\n"; }

  // True when every line is at hand in memory, so that all of them can be
  // scanned at once; View() then gives views of the source's own text, which
  // stay valid while it lives.
  virtual bool InMemory() const { return false; }
  // LineCount() once the count is known; until then a lower bound of it.
  virtual int64_t LinesSoFar() const { return LineCount(); }
  // Goes on counting the lines for about `work` values; true once LineCount()
  // is known and quick.
  virtual bool CountSome(int64_t /*work*/) { return true; }
};

}  // namespace vantory
