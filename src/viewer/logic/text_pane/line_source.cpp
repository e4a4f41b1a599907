// What a text pane reads: a text as numbered lines, made on demand.
#include "text_pane/line_source.h"

#include <ujson/code_page.h>

#include <QByteArray>
#include <algorithm>

#include "text/text_conversion.h"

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

bool LineSource::WriteUtf8Lines(int64_t first, int64_t count, const TextSink& sink) const {
  if (ujson::ActiveCodePage() == ujson::CodePage::kUtf8) return WriteLines(first, count, sink);
  // A single-byte code page: every chunk converts on its own.
  return WriteLines(first, count, [&sink](std::string_view chunk) {
    const QByteArray utf8 = FromDocumentText(chunk).toUtf8();
    return sink(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  });
}

}  // namespace vantory
