// Positions in one line: byte offsets of the library's text against positions
// in its UTF-16 form, as the code page layer converts it.
#pragma once

#include <ujson/code_page.h>

#include <cstddef>
#include <string_view>

namespace vantory {

// UTF-16 units that the first byte_offset bytes of line become.
std::size_t Utf16Column(std::string_view line, std::size_t byte_offset, ujson::CodePage code_page);
// The byte offset of the character at a UTF-16 position (the line's length past its end).
std::size_t ByteColumn(std::string_view line, std::size_t utf16_column, ujson::CodePage code_page);

}  // namespace vantory
