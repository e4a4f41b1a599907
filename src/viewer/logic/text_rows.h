// The wrapped rows of a text: every line longer than a row is cut into rows of
// a fixed number of bytes, so any row is found without laying out a line.
//
// Rows break anywhere (at a character boundary, never inside a UTF-8 sequence).
// Since a character takes at most as many cells of a monospaced font as bytes,
// a row of `columns` bytes never needs more than `columns` cells. Only lines
// that wrap are remembered, so a text of short lines costs no index of its own.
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

  // Indexes the rows of the current text for rows of at most columns bytes.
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
  };
  int64_t RowsFor(std::size_t length) const noexcept;
  // Start of the row'th row of line, moved past a split character.
  std::size_t StartInLine(int64_t line, int64_t row) const noexcept;
  const Wrapped* WrappedLine(int64_t line) const noexcept;

  const TextLines& lines_;
  std::size_t columns_ = 1;
  ujson::CodePage code_page_ = ujson::CodePage::kUtf8;
  std::vector<Wrapped> wrapped_;
  int64_t row_count_ = 1;
};

}  // namespace vantory
