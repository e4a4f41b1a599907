// Positions in one line: byte offsets of the library's text against positions
// in its UTF-16 form, as the code page layer converts it.
#include "text/line_columns.h"

namespace vantory {
namespace {

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// UTF-16 units of the UTF-8 character that starts with lead: four-byte
// characters need a surrogate pair. A stray byte counts as one replacement.
std::size_t UnitsOfLead(unsigned char lead) noexcept { return lead >= 0xF0 ? 2 : 1; }

}  // namespace

std::size_t Utf16Column(std::string_view line, std::size_t byte_offset, ujson::CodePage code_page) {
  if (byte_offset > line.size()) byte_offset = line.size();
  if (code_page == ujson::CodePage::kWindows1252) return byte_offset;
  std::size_t units = 0;
  for (std::size_t i = 0; i < byte_offset; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (!IsContinuation(c)) units += UnitsOfLead(c);
  }
  return units;
}

std::size_t ByteColumn(std::string_view line, std::size_t utf16_column, ujson::CodePage code_page) {
  if (code_page == ujson::CodePage::kWindows1252) {
    return utf16_column < line.size() ? utf16_column : line.size();
  }
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (!IsContinuation(c)) {
      if (units >= utf16_column) return i;
      units += UnitsOfLead(c);
    }
    ++i;
  }
  return line.size();
}

}  // namespace vantory
