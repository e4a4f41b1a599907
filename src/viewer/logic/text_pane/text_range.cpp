// The bytes of a text pane's text between two positions.
#include "text_pane/text_range.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vantory {
namespace {

std::string_view Slice(std::string_view line, std::size_t from, std::size_t to) {
  from = std::min(from, line.size());
  to = std::min(to, line.size());
  return line.substr(from, to > from ? to - from : 0);
}

// The first and last lines come from line(index); the lines between straight from the source.
template <typename LineOf>
bool WriteRangeOf(const LineSource& source, const LineOf& line, TextPosition from, TextPosition to,
                  const TextSink& sink) {
  if (to <= from) return true;
  if (from.line == to.line) return sink(Slice(line(from.line), from.byte, to.byte));
  if (!sink(Slice(line(from.line), from.byte, std::string_view::npos))) return false;
  if (!sink(source.BreakAfter(from.line))) return false;
  const int64_t middle = to.line - from.line - 1;
  if (middle > 0) {
    if (!source.WriteLines(from.line + 1, middle, sink)) return false;
    if (!sink(source.BreakAfter(to.line - 1))) return false;
  }
  return sink(Slice(line(to.line), 0, to.byte));
}

}  // namespace

bool WriteRange(const PaneLines& lines, TextPosition from, TextPosition to, const TextSink& sink) {
  return WriteRangeOf(
      lines.Source(), [&lines](int64_t index) { return lines.Line(index); }, from, to, sink);
}

bool WriteRange(const LineSource& source, TextPosition from, TextPosition to,
                const TextSink& sink) {
  std::string buffer;
  return WriteRangeOf(
      source, [&source, &buffer](int64_t index) { return source.View(index, buffer); }, from, to,
      sink);
}

}  // namespace vantory
