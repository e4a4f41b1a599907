// Where a byte of a text stands for a reader: its 1-based line and column.
#pragma once

#include <ujson/code_page.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantory {

struct TextPoint {
  int64_t line = 1;            // LF, CR LF and CR each end a line
  int64_t column = 1;          // in characters of the code page, not bytes
  std::size_t line_start = 0;  // byte offset where the line begins
};

// The point of the byte at offset (0-based; the end of the text is allowed).
TextPoint PointAt(std::string_view text, std::size_t offset, ujson::CodePage code_page);

}  // namespace vantory
