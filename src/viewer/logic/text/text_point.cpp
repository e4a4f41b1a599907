// Where a byte of a text stands for a reader: its 1-based line and column.
#include "text/text_point.h"

#include <algorithm>

namespace vantory {
namespace {

// UTF-8 continuation bytes do not start a character.
int64_t CharactersIn(std::string_view bytes, ujson::CodePage code_page) {
  if (code_page != ujson::CodePage::kUtf8) return static_cast<int64_t>(bytes.size());
  return std::count_if(bytes.begin(), bytes.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

}  // namespace

TextPoint PointAt(std::string_view text, std::size_t offset, ujson::CodePage code_page) {
  offset = std::min(offset, text.size());
  TextPoint point;
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') continue;
    // A CR LF is one line end; the LF of a pair still belongs to the CR's line.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      if (i + 1 == offset) break;
      ++i;
    }
    ++point.line;
    point.line_start = i + 1;
  }
  point.column =
      1 + CharactersIn(text.substr(point.line_start, offset - point.line_start), code_page);
  return point;
}

}  // namespace vantory
