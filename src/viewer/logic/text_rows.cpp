// The wrapped rows of a text, cut into rows of a fixed number of bytes.
#include "logic/text_rows.h"

#include <algorithm>

namespace vantory {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void TextRows::Reindex(std::size_t columns, ujson::CodePage code_page) {
  // At least one column, so RowsFor never divides by zero.
  columns_ = std::max<std::size_t>(1, columns);
  code_page_ = code_page;
  wrapped_.clear();
  const int64_t line_count = lines_.LineCount();
  // extra counts the rows earlier lines gained, so a wrapped line's first row is line + extra.
  // Example: lines of 1, 3 and 1 rows give one entry {1, 1, 3}, extra 2 and 5 rows.
  int64_t extra = 0;
  for (int64_t line = 0; line < line_count; ++line) {
    int64_t rows = RowsFor(lines_.LineEnd(line) - lines_.LineStart(line));
    // A last window of nothing but the tail of a character is no row of its own.
    if (rows > 1 && StartInLine(line, rows - 1) == lines_.LineEnd(line)) --rows;
    // Only lines of more than one row are stored; others map one to one, and wrapped_ stays sorted
    // by line because lines are visited in order.
    if (rows == 1) continue;
    wrapped_.push_back({line, line + extra, rows});
    extra += rows - 1;
  }
  wrapped_.shrink_to_fit();
  row_count_ = line_count + extra;
}

int64_t TextRows::RowsFor(std::size_t length) const noexcept {
  // An empty line still takes one row.
  if (length <= columns_) return 1;
  // Rounds up: 100 bytes at 40 columns is 3 rows.
  return static_cast<int64_t>((length + columns_ - 1) / columns_);
}

const TextRows::Wrapped* TextRows::WrappedLine(int64_t line) const noexcept {
  // wrapped_ is sorted by line, so a binary search finds the entry or shows the line does not
  // wrap.
  const auto it = std::lower_bound(wrapped_.begin(), wrapped_.end(), line,
                                   [](const Wrapped& w, int64_t l) { return w.line < l; });
  return it != wrapped_.end() && it->line == line ? &*it : nullptr;
}

int64_t TextRows::RowsOfLine(int64_t line) const noexcept {
  const Wrapped* wrapped = WrappedLine(line);
  return wrapped ? wrapped->rows : 1;
}

int64_t TextRows::FirstRowOf(int64_t line) const noexcept {
  const auto it = std::lower_bound(wrapped_.begin(), wrapped_.end(), line,
                                   [](const Wrapped& w, int64_t l) { return w.line < l; });
  // Before the first wrapped line, rows and lines match one to one.
  if (it == wrapped_.begin()) return line;
  const Wrapped& before = *(it - 1);
  return line + (before.first_row - before.line) + (before.rows - 1);
}

int64_t TextRows::LineOfRow(int64_t row) const noexcept {
  // Out-of-range rows are clamped first; the search finds the last wrapped line starting at or
  // before row.
  row = std::clamp<int64_t>(row, 0, row_count_ - 1);
  const auto it = std::upper_bound(wrapped_.begin(), wrapped_.end(), row,
                                   [](int64_t r, const Wrapped& w) { return r < w.first_row; });
  if (it == wrapped_.begin()) return row;
  const Wrapped& before = *(it - 1);
  const int64_t after = before.first_row + before.rows;
  return row < after ? before.line : before.line + 1 + (row - after);
}

bool TextRows::IsLastRowOfLine(int64_t row) const noexcept {
  const int64_t line = LineOfRow(row);
  return row == FirstRowOf(line) + RowsOfLine(line) - 1;
}

std::size_t TextRows::StartInLine(int64_t line, int64_t row) const noexcept {
  const std::size_t line_start = lines_.LineStart(line);
  const std::size_t line_end = lines_.LineEnd(line);
  // The nominal start is row * columns bytes in, capped at the line's end.
  std::size_t start = std::min(line_start + static_cast<std::size_t>(row) * columns_, line_end);
  if (code_page_ == ujson::CodePage::kUtf8) {
    const std::string& text = lines_.Text();
    while (start < line_end && IsContinuation(text[start])) ++start;
  }
  return start;
}

std::size_t TextRows::RowStart(int64_t row) const noexcept {
  const int64_t line = LineOfRow(row);
  return StartInLine(line, row - FirstRowOf(line));
}

std::size_t TextRows::RowEnd(int64_t row) const noexcept {
  const int64_t line = LineOfRow(row);
  const int64_t in_line = row - FirstRowOf(line);
  // The last row ends at the line's end; any other ends where the next row starts.
  if (in_line + 1 >= RowsOfLine(line)) return lines_.LineEnd(line);
  return StartInLine(line, in_line + 1);
}

std::string_view TextRows::Row(int64_t row) const noexcept {
  const std::size_t start = RowStart(row);
  return std::string_view(lines_.Text()).substr(start, RowEnd(row) - start);
}

int64_t TextRows::RowOf(std::size_t offset, bool row_end) const noexcept {
  const int64_t line = lines_.LineOf(offset);
  const std::size_t line_start = lines_.LineStart(line);
  // An offset past the line's end, such as on its break, counts as at the end.
  const std::size_t in_line = std::min(offset, lines_.LineEnd(line)) - line_start;
  // First guess from the byte count, capped at the line's last row, then stepped back while that
  // row starts after the offset. Example: 4 columns, row 1 moved from byte 4 to 6 by continuation
  // bytes; offset 5 guesses row 1, whose start 6 > 5, so row 0.
  int64_t row = std::min<int64_t>(static_cast<int64_t>(in_line / columns_), RowsOfLine(line) - 1);
  while (row > 0 && StartInLine(line, row) > line_start + in_line) --row;
  // An offset right at a row's start also ends the row above; row_end picks that one.
  if (row_end && row > 0 && StartInLine(line, row) == line_start + in_line) --row;
  return FirstRowOf(line) + row;
}

}  // namespace vantory
