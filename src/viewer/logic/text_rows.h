// The wrapped rows of a text: every line wider than a row is cut into rows of
// at most `columns` cells, so any row is found without laying out a line.
//
// A character takes one cell, or two when its UTF-8 form has three or four
// bytes (wide ideographs and emoji are among those); rows break anywhere
// between characters. A long line of ASCII (and any line in Windows-1252) is
// cut every `columns` bytes, so its rows are found by arithmetic; other long
// lines are scanned once per width and their row starts kept. Lines that fit
// in a row, nearly all lines of indented JSON, cost nothing.
#pragma once

#include <ujson/code_page.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "logic/text_lines.h"

namespace vantory {

class TextRows {
 public:
  // lines must outlive the rows; call Reindex after its text changes.
  explicit TextRows(const TextLines& lines) : lines_(lines) {}

  // Indexes the rows of the current text for rows of at most columns cells.
  void Reindex(std::size_t columns, ujson::CodePage code_page);
  std::size_t Columns() const noexcept { return columns_; }

  int64_t RowCount() const noexcept { return row_count_; }
  int64_t RowsOfLine(int64_t line) const noexcept;
  int64_t FirstRowOf(int64_t line) const noexcept;
  int64_t LineOfRow(int64_t row) const noexcept;
  bool IsLastRowOfLine(int64_t row) const noexcept;

  // The row's bytes in the text: [RowStart, RowEnd), without the line break.
  std::size_t RowStart(int64_t row) const noexcept;
  std::size_t RowEnd(int64_t row) const noexcept;
  std::string_view Row(int64_t row) const noexcept;

  // The row that shows offset. At a wrap one offset ends a row and starts the
  // next: row_end chooses the row above.
  int64_t RowOf(std::size_t offset, bool row_end = false) const noexcept;

 private:
  // A line that takes more than one row.
  struct Wrapped {
    int64_t line;
    int64_t first_row;
    int64_t rows;
    // Where the line's row starts begin in starts_; -1 when a row starts
    // every `columns` bytes.
    int64_t starts;
  };
  // Adds the line to wrapped_ when it takes more than one row.
  void CutLine(int64_t line, int64_t first_row);
  bool IsAscii(std::string_view bytes) const noexcept;
  const Wrapped* WrappedLine(int64_t line) const noexcept;
  // Start of the row'th row of a wrapped line.
  std::size_t StartInLine(const Wrapped& wrapped, int64_t row) const noexcept;

  const TextLines& lines_;
  std::size_t columns_ = 1;
  ujson::CodePage code_page_ = ujson::CodePage::kUtf8;
  std::vector<Wrapped> wrapped_;
  std::vector<std::size_t> starts_;
  int64_t row_count_ = 1;
};

}  // namespace vantory
