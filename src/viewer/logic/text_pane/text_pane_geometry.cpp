// Where the text pane's rows stand, and the scroll bar's view of them.
#include "text_pane/text_pane_geometry.h"

#include <ujson/code_page.h>

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "text_pane/text_lines.h"

namespace vantory {
namespace {

// Lines read beyond the pane's view that stay kept, above and below it.
constexpr int64_t kKeptMargin = 2048;

}  // namespace

TextPaneGeometry::TextPaneGeometry() : rows_(lines_) { Reindex(); }

void TextPaneGeometry::SetText(std::string text) {
  SetSource(std::make_unique<TextLines>(std::move(text)));
}

void TextPaneGeometry::SetSource(std::unique_ptr<LineSource> source) {
  lines_.SetSource(std::move(source));
  top_line_ = 0;
  top_row_in_line_ = 0;
  Reindex();
}

bool TextPaneGeometry::CountSome(int64_t work) {
  if (lines_.CountKnown()) return true;
  return lines_.CountSome(work);
}

void TextPaneGeometry::CountTowards(int64_t row) {
  constexpr int64_t kSlice = 5'000;
  for (int64_t work = 0; work < kCountOnMoveWork && row >= rows_.RowCount(); work += kSlice) {
    if (lines_.CountSome(kSlice)) return;
  }
}

void TextPaneGeometry::FinishCount() { lines_.FinishCount(); }

TextPosition TextPaneGeometry::End() {
  FinishCount();
  const int64_t last = lines_.LineCount() - 1;
  return {last, lines_.Line(last).size()};
}

void TextPaneGeometry::SetViewport(QSize size, int row_height, qreal cell_width) {
  const TextPosition top{top_line_, rows_.RowStart(TopRow())};
  size_ = size;
  row_height_ = std::max(1, row_height);
  cell_width_ = std::max<qreal>(1, cell_width);
  visible_rows_ = std::max(1, (size.height() - kTopMargin) / row_height_);
  Reindex();
  SetTopRow(rows_.RowOf(top));
}

int TextPaneGeometry::RowWidth() const noexcept {
  return std::max(1, size_.width() - 2 * kSideMargin);
}

void TextPaneGeometry::SetWrap(bool wrap) {
  if (wrap == wrap_) return;
  const TextPosition top{top_line_, rows_.RowStart(TopRow())};
  wrap_ = wrap;
  Reindex();
  SetTopRow(rows_.RowOf(top));
}

void TextPaneGeometry::Reindex() {
  const ujson::CodePage code_page = ujson::ActiveCodePage();
  auto columns = wrap_
                     ? static_cast<std::size_t>(std::max(1.0, std::floor(RowWidth() / cell_width_)))
                     : kUnwrappedColumns;
  // A four-byte character that starts at a row's last byte takes two cells: keep one spare.
  if (code_page == ujson::CodePage::kUtf8 && columns > 2) --columns;
  rows_.Reindex(columns, code_page);
  top_line_ = std::min(top_line_, lines_.LineCount() - 1);
  top_row_in_line_ = std::min(top_row_in_line_, rows_.RowsOfLine(top_line_) - 1);
  SetTopRow(TopRow());
}

int64_t TextPaneGeometry::TopRow() const noexcept {
  return rows_.FirstRowOf(top_line_) + top_row_in_line_;
}

int64_t TextPaneGeometry::LastTopRow() const noexcept {
  return std::max<int64_t>(0, rows_.RowCount() - visible_rows_);
}

void TextPaneGeometry::SetTopRow(int64_t row) {
  if (row > LastTopRow()) CountTowards(row + visible_rows_ - 1);
  if (row >= LastTopRow()) LearnLastLines();
  row = std::clamp<int64_t>(row, 0, LastTopRow());
  top_line_ = rows_.LineOfRow(row);
  top_row_in_line_ = row - rows_.FirstRowOf(top_line_);
  LearnVisibleLines();
}

void TextPaneGeometry::LearnLastLines() {
  int64_t rows = 0;
  for (int64_t line = lines_.LineCount() - 1; line >= 0 && rows < visible_rows_; --line) {
    rows += rows_.RowsOfLine(line);
  }
}

void TextPaneGeometry::LearnVisibleLines() {
  const int64_t line_count = lines_.LineCount();
  int64_t rows = -top_row_in_line_;
  int64_t line = top_line_;
  for (; line < line_count && rows <= visible_rows_; ++line) rows += rows_.RowsOfLine(line);
  if (lines_.KeptLines() > static_cast<std::size_t>(4 * kKeptMargin)) {
    lines_.Forget(top_line_ - kKeptMargin, line + kKeptMargin);
  }
}

void TextPaneGeometry::EnsureVisible(int64_t row) {
  const int64_t top = TopRow();
  if (row < top) {
    SetTopRow(row);
  } else if (row >= top + visible_rows_) {
    SetTopRow(row - visible_rows_ + 1);
  }
}

int64_t TextPaneGeometry::RowAtY(int y) const noexcept {
  const int64_t row = TopRow() + (y < kTopMargin ? 0 : (y - kTopMargin) / row_height_);
  return std::min(row, rows_.RowCount() - 1);
}

qreal TextPaneGeometry::RowY(int64_t row) const noexcept {
  return kTopMargin + static_cast<qreal>(row - TopRow()) * row_height_;
}

int64_t TextPaneGeometry::RowsPerStep() const noexcept {
  constexpr int64_t kMaxSteps = std::numeric_limits<int>::max();
  return LastTopRow() / kMaxSteps + 1;
}

int TextPaneGeometry::ScrollMaximum() const noexcept {
  const int64_t step = RowsPerStep();
  return static_cast<int>((LastTopRow() + step - 1) / step);
}

int TextPaneGeometry::ScrollValue() const noexcept {
  return TopRow() >= LastTopRow() ? ScrollMaximum() : static_cast<int>(TopRow() / RowsPerStep());
}

void TextPaneGeometry::ScrollTo(int value) {
  SetTopRow(value >= ScrollMaximum() ? LastTopRow() : value * RowsPerStep());
}

qreal TextPaneGeometry::CellWidth(const QFont& font) {
  const QFontMetricsF metrics(font);
  qreal widest = 1;
  for (char16_t c = u' '; c <= u'~'; ++c)
    widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
  return widest;
}

}  // namespace vantory
