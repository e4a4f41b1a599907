// Where the text pane's rows stand: the text's lines with their row index, the
// pane's size in rows and columns, the top row, and the scroll bar's view of
// them. The scroll bar counts wrapped rows, so every row can be reached with it.
//
// The top is kept as a line and a row in it, so a long line learnt above or
// below it never moves what the pane shows. Before a text made on demand has
// its line count, the rows run to a lower bound of it; CountSome goes on with
// the count, and the end of the text (End, the scroll bar's end once known)
// waits for it. A move below the known rows counts on a little, never to the end.
#pragma once

#include <QFont>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "text_pane/line_source.h"
#include "text_pane/pane_lines.h"
#include "text_pane/text_position.h"
#include "text_pane/text_rows.h"

namespace vantory {

class TextPaneGeometry {
 public:
  static constexpr int kSideMargin = 4;
  static constexpr int kTopMargin = 2;

  TextPaneGeometry();
  TextPaneGeometry(const TextPaneGeometry&) = delete;
  TextPaneGeometry& operator=(const TextPaneGeometry&) = delete;

  // Replaces the text and shows it from its top.
  void SetText(std::string text);
  void SetSource(std::unique_ptr<LineSource> source);
  const PaneLines& Lines() const noexcept { return lines_; }
  const TextRows& Rows() const noexcept { return rows_; }
  // Counts on for about `work` values; true once the line count is known.
  bool CountSome(int64_t work);
  // Counts on until row is among the rows known, but for no more than about
  // kCountOnMoveWork values: a move past the known rows waits a moment at
  // most, and the count between events brings the rest.
  void CountTowards(int64_t row);
  static constexpr int64_t kCountOnMoveWork = 50'000;
  // The count at once, however long it takes: for the end of the text.
  void FinishCount();
  // The end of the last line.
  TextPosition End();

  // The viewport's size in pixels and the font's row height and widest
  // character cell. The top row keeps its first character in sight.
  void SetViewport(QSize size, int row_height, qreal cell_width);
  int RowHeight() const noexcept { return row_height_; }
  int VisibleRows() const noexcept { return visible_rows_; }
  // Pixels a row may take, between the side margins.
  int RowWidth() const noexcept;
  // Without wrapping a line takes one row, up to kUnwrappedColumns cells: a
  // row wider than the pane scrolls sideways, and a longer line still goes on
  // in rows below so that no row ever lays out more than that.
  void SetWrap(bool wrap);
  bool Wraps() const noexcept { return wrap_; }
  static constexpr std::size_t kUnwrappedColumns = 4096;

  int64_t TopRow() const noexcept;
  int64_t TopLine() const noexcept { return top_line_; }
  // The top from which the last row is at the bottom of the pane.
  int64_t LastTopRow() const noexcept;
  void SetTopRow(int64_t row);
  void ScrollBy(int64_t rows) { SetTopRow(TopRow() + rows); }
  // Scrolls as little as needed to bring row into sight.
  void EnsureVisible(int64_t row);
  // Learns the lines in sight, and forgets lines read far from them.
  void LearnVisibleLines();

  // The row under a y in the viewport, limited to the text's rows.
  int64_t RowAtY(int y) const noexcept;
  // The y in the viewport of a row's top edge.
  qreal RowY(int64_t row) const noexcept;

  // The scroll bar's range is 0..ScrollMaximum(), one step a row (several rows
  // a step only for texts of more than 2^31 rows).
  int ScrollMaximum() const noexcept;
  int ScrollValue() const noexcept;
  void ScrollTo(int value);

  // The widest printable ASCII character of a font: one column of a row.
  static qreal CellWidth(const QFont& font);

 private:
  void Reindex();
  int64_t RowsPerStep() const noexcept;
  // Learns the last lines, enough to fill the pane, so that the end sits at its bottom.
  void LearnLastLines();

  PaneLines lines_;
  TextRows rows_;
  QSize size_;
  int row_height_ = 1;
  qreal cell_width_ = 1;
  int visible_rows_ = 1;
  bool wrap_ = true;
  int64_t top_line_ = 0;
  int64_t top_row_in_line_ = 0;
};

}  // namespace vantory
