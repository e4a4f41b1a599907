// The bytes of a text pane's text between two positions.
#include "logic/text_range.h"

#include <algorithm>
#include <string_view>

namespace vantory {
namespace {

std::string_view Slice(std::string_view line, std::size_t from, std::size_t to) {
  // Both bounds are clamped to the line and an inverted pair gives an empty slice, so substr never
  // gets an offset past the end.
  from = std::min(from, line.size());
  to = std::min(to, line.size());
  return line.substr(from, to > from ? to - from : 0);
}

}  // namespace

bool WriteRange(const PaneLines& lines, TextPosition from, TextPosition to, const TextSink& sink) {
  // An empty or backward range writes nothing and counts as success.
  if (to <= from) return true;
  if (from.line == to.line) return sink(Slice(lines.Line(from.line), from.byte, to.byte));
  const LineSource& source = lines.Source();
  // Order: the first line's tail, its break, the whole lines between, the break before the last
  // line, the last line's head; any false from sink stops the writing and is returned.
  if (!sink(Slice(lines.Line(from.line), from.byte, std::string_view::npos))) return false;
  if (!sink(source.BreakAfter(from.line))) return false;
  const int64_t middle = to.line - from.line - 1;
  if (middle > 0) {
    if (!source.WriteLines(from.line + 1, middle, sink)) return false;
    if (!sink(source.BreakAfter(to.line - 1))) return false;
  }
  return sink(Slice(lines.Line(to.line), 0, to.byte));
}

}  // namespace vantory
