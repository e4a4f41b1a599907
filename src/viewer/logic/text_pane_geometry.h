// Where the text pane's rows stand: the text with its line and row index, the
// pane's size in rows and columns, the top row, and the scroll bar's view of
// them. The scroll bar counts wrapped rows, so every row can be reached with it.
#pragma once

#include <QFont>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <string>

#include "logic/text_lines.h"
#include "logic/text_rows.h"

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
  const TextLines& Lines() const noexcept { return lines_; }
  const TextRows& Rows() const noexcept { return rows_; }

  // The viewport's size in pixels and the font's row height and widest
  // character cell. The top row keeps its first character in sight.
  void SetViewport(QSize size, int row_height, qreal cell_width);
  int RowHeight() const noexcept { return row_height_; }
  int VisibleRows() const noexcept { return visible_rows_; }
  // Pixels a row may take, between the side margins.
  int RowWidth() const noexcept;

  int64_t TopRow() const noexcept { return top_; }
  // The top from which the last row is at the bottom of the pane.
  int64_t LastTopRow() const noexcept;
  void SetTopRow(int64_t row) noexcept;
  void ScrollBy(int64_t rows) noexcept { SetTopRow(top_ + rows); }
  // Scrolls as little as needed to bring row into sight.
  void EnsureVisible(int64_t row) noexcept;

  // The row under a y in the viewport, limited to the text's rows.
  int64_t RowAtY(int y) const noexcept;
  // The y in the viewport of a row's top edge.
  qreal RowY(int64_t row) const noexcept;

  // The scroll bar's range is 0..ScrollMaximum(), one step a row (several rows
  // a step only for texts of more than 2^31 rows).
  int ScrollMaximum() const noexcept;
  int ScrollValue() const noexcept;
  void ScrollTo(int value) noexcept;

  // The widest printable ASCII character of a font: one column of a row.
  static qreal CellWidth(const QFont& font);

 private:
  void Reindex();
  int64_t RowsPerStep() const noexcept;

  TextLines lines_;
  TextRows rows_;
  QSize size_;
  int row_height_ = 1;
  qreal cell_width_ = 1;
  int visible_rows_ = 1;
  int64_t top_ = 0;
};

}  // namespace vantory
