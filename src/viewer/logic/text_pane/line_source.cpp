// What a text pane reads: a text as numbered lines, made on demand.
#include "text_pane/line_source.h"

#include <algorithm>

namespace vantory {

void LineSource::AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                             std::vector<std::string>& lines) const {
  const int64_t end = std::min(first + count, LineCount());
  std::size_t bytes = 0;
  for (int64_t line = first; line < end && bytes <= max_bytes; ++line) {
    lines.push_back(Line(line));
    bytes += lines.back().size();
  }
}

bool LineSource::WriteLines(int64_t first, int64_t count, const TextSink& sink) const {
  const int64_t end = std::min(first + count, LineCount());
  std::string buffer;
  for (int64_t line = first; line < end; ++line) {
    if (line > first && !sink(BreakAfter(line - 1))) return false;
    if (!sink(View(line, buffer))) return false;
  }
  return true;
}

}  // namespace vantory
