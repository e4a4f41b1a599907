// The wrapped rows of a text: every line wider than a row is cut into rows of
// at most `columns` cells, so any row is found without laying out a line.
//
// A character takes one cell, or two when its UTF-8 form has three or four
// bytes (wide ideographs and emoji are among those); rows break anywhere
// between characters. A long line of ASCII (and any line in Windows-1252) is
// cut every `columns` bytes, so its rows are found by arithmetic; other long
// lines are scanned once per width and their row starts kept.
//
// Lines are learnt lazily: a line counts as one row until its bytes are read,
// which any question about its rows does. A text in memory has all its lines
// read at each width, as they cost a scan of the bytes; a text made on demand
// (a node's lines straight from the document) has only the lines the pane
// came near read, so a huge text costs nothing until it is looked at, and a
// long line found later adds its rows below itself and moves no row above it.
#pragma once

#include <ujson/code_page.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text_pane/pane_lines.h"
#include "text_pane/text_position.h"

namespace vantory {

class TextRows {
 public:
  // lines must outlive the rows; call Reindex after its text changes.
  explicit TextRows(const PaneLines& lines) : lines_(lines) {}

  // Forgets the rows learnt, for rows of at most columns cells.
  void Reindex(std::size_t columns, ujson::CodePage code_page);
  std::size_t Columns() const noexcept { return columns_; }

  // Rows of the lines known so far: a line not yet read counts one.
  int64_t RowCount() const noexcept { return lines_.LineCount() + extra_rows_; }
  int64_t RowsOfLine(int64_t line) const;
  int64_t FirstRowOf(int64_t line) const noexcept;
  int64_t LineOfRow(int64_t row) const noexcept;
  bool IsLastRowOfLine(int64_t row) const;

  // The row's bytes in its line: [RowStart, RowEnd), without the line break.
  std::size_t RowStart(int64_t row) const;
  std::size_t RowEnd(int64_t row) const;
  std::string_view Row(int64_t row) const;

  // The row that shows a position. At a wrap one position ends a row and
  // starts the next: row_end chooses the row above.
  int64_t RowOf(TextPosition position, bool row_end = false) const;

  // Reads a line and learns its rows.
  void Learn(int64_t line) const;
  // Grows each time a line learnt takes more than one row, which moves the rows below it.
  uint64_t Generation() const noexcept { return generation_; }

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
  void CutLine(int64_t line, std::string_view bytes) const;
  bool IsAscii(std::string_view bytes) const noexcept;
  const Wrapped* WrappedLine(int64_t line) const noexcept;
  // Start in its line of the row'th row of a wrapped line.
  std::size_t StartInLine(const Wrapped& wrapped, int64_t row) const noexcept;

  const PaneLines& lines_;
  std::size_t columns_ = 1;
  ujson::CodePage code_page_ = ujson::CodePage::kUtf8;
  // What is learnt is a cache of the lines' bytes.
  mutable std::vector<Wrapped> wrapped_;
  mutable std::vector<std::size_t> starts_;
  mutable int64_t extra_rows_ = 0;
  mutable uint64_t generation_ = 0;
};

}  // namespace vantory
