// Where the text pane's rows stand, and the scroll bar's view of them.
#include "logic/text_pane_geometry.h"

#include <ujson/code_page.h>

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vantory {

// rows_ is bound to lines_ as it is built (lines_ is declared first, so it already exists), and
// Reindex runs at once so the row index matches the empty text before any viewport is set.
TextPaneGeometry::TextPaneGeometry() : rows_(lines_) { Reindex(); }

void TextPaneGeometry::SetText(std::string text) {
  // The text changes first and top_ drops to 0 before Reindex, so the index and the clamp to
  // LastTopRow both see the new text.
  lines_.SetText(std::move(text));
  top_ = 0;
  Reindex();
}

void TextPaneGeometry::SetViewport(QSize size, int row_height, qreal cell_width) {
  // The top row's first byte is taken before the width changes, because after Reindex the same row
  // number may start elsewhere; SetTopRow(RowOf(...)) then finds the row that now holds that byte.
  // Example: one long line, columns 80 to 40, top row 3 starts at byte 240 and becomes row 6.
  const std::size_t top_offset = rows_.RowStart(top_);
  size_ = size;
  // Floors of 1 keep the divisions by row_height_ and cell_width_ from dividing by zero.
  row_height_ = std::max(1, row_height);
  cell_width_ = std::max<qreal>(1, cell_width);
  // Example: height 102, row height 20 gives (102 - 2) / 20 = 5 rows; a pane shorter than one row
  // still counts one.
  visible_rows_ = std::max(1, (size.height() - kTopMargin) / row_height_);
  Reindex();
  SetTopRow(rows_.RowOf(top_offset));
}

int TextPaneGeometry::RowWidth() const noexcept {
  return std::max(1, size_.width() - 2 * kSideMargin);
}

void TextPaneGeometry::Reindex() {
  const ujson::CodePage code_page = ujson::ActiveCodePage();
  // Example: width 400 less 2 * 4 margin is 392, at 8-pixel cells 49 columns.
  auto columns = static_cast<std::size_t>(std::max(1.0, std::floor(RowWidth() / cell_width_)));
  // A four-byte character that starts at a row's last byte takes two cells: keep one spare.
  if (code_page == ujson::CodePage::kUtf8 && columns > 2) --columns;
  rows_.Reindex(columns, code_page);
  // A new width or text can leave fewer rows, so the top is pulled back to stay valid.
  top_ = std::min(top_, LastTopRow());
}

int64_t TextPaneGeometry::LastTopRow() const noexcept {
  // Example: 100 rows, 30 visible gives 70; with fewer rows than fit, 0.
  return std::max<int64_t>(0, rows_.RowCount() - visible_rows_);
}

void TextPaneGeometry::SetTopRow(int64_t row) noexcept {
  top_ = std::clamp<int64_t>(row, 0, LastTopRow());
}

void TextPaneGeometry::EnsureVisible(int64_t row) noexcept {
  if (row < top_) {
    SetTopRow(row);
  } else if (row >= top_ + visible_rows_) {
    // Example: top 10, 30 visible, row 50 gives top 21, so row 50 is the last visible row.
    SetTopRow(row - visible_rows_ + 1);
  }
}

int64_t TextPaneGeometry::RowAtY(int y) const noexcept {
  // A y inside the top margin counts as the top row.
  const int64_t row = top_ + (y < kTopMargin ? 0 : (y - kTopMargin) / row_height_);
  return std::min(row, rows_.RowCount() - 1);
}

qreal TextPaneGeometry::RowY(int64_t row) const noexcept {
  // Rows above the top get negative y values.
  return kTopMargin + static_cast<qreal>(row - top_) * row_height_;
}

int64_t TextPaneGeometry::RowsPerStep() const noexcept {
  constexpr int64_t kMaxSteps = std::numeric_limits<int>::max();
  // The scroll bar's value is an int: up to INT_MAX top rows a step is one row; with 3,000,000,000
  // it is 3e9 / 2147483647 + 1 = 2 rows.
  return LastTopRow() / kMaxSteps + 1;
}

int TextPaneGeometry::ScrollMaximum() const noexcept {
  const int64_t step = RowsPerStep();
  // Rounds up so the last top row has a step: 3e9 top rows at 2 a step give 1,500,000,000.
  return static_cast<int>((LastTopRow() + step - 1) / step);
}

int TextPaneGeometry::ScrollValue() const noexcept {
  // At the end it reports the maximum even when LastTopRow is not a multiple of the step, so the
  // thumb sits at the bottom.
  return top_ >= LastTopRow() ? ScrollMaximum() : static_cast<int>(top_ / RowsPerStep());
}

void TextPaneGeometry::ScrollTo(int value) noexcept {
  // The maximum maps to the last top row itself, not to value * step, which could fall short of
  // it.
  SetTopRow(value >= ScrollMaximum() ? LastTopRow() : value * RowsPerStep());
}

qreal TextPaneGeometry::CellWidth(const QFont& font) {
  const QFontMetricsF metrics(font);
  // Starts at 1 so the width is never below 1, even for a font with zero advances.
  qreal widest = 1;
  for (char16_t c = u' '; c <= u'~'; ++c)
    widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
  return widest;
}

}  // namespace vantory
