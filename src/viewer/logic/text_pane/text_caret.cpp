// The caret and the selection of the text pane.
#include "text_pane/text_caret.h"

#include <ujson/code_page.h>

#include <QString>
#include <QTextLayout>
#include <string_view>

#include "text/line_columns.h"
#include "text/text_conversion.h"
#include "text_pane/row_layouts.h"
#include "text_pane/text_pane_geometry.h"

namespace vantory {
namespace {

// A double click looks for the word in its whole line up to this size, in its row beyond.
constexpr std::size_t kWordSearchLineLimit = 64 * 1024;

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

int64_t TextCaret::CursorRow() const { return geometry_.Rows().RowOf(cursor_, cursor_at_row_end_); }

void TextCaret::Reset() noexcept {
  anchor_ = cursor_ = {};
  cursor_at_row_end_ = false;
  goal_x_ = -1;
}

void TextCaret::MoveTo(CaretPlace place, bool keep_anchor) noexcept {
  cursor_ = place.position;
  cursor_at_row_end_ = place.row_end;
  if (!keep_anchor) anchor_ = cursor_;
}

void TextCaret::Select(TextPosition anchor, TextPosition cursor) {
  const PaneLines& lines = geometry_.Lines();
  const auto clamp = [&lines](TextPosition position) {
    position.line = std::clamp<int64_t>(position.line, 0, lines.LineCount() - 1);
    position.byte = std::min(position.byte, lines.Line(position.line).size());
    return position;
  };
  anchor_ = clamp(anchor);
  MoveTo({clamp(cursor)}, true);
}

void TextCaret::SelectAll() {
  anchor_ = {};
  MoveTo(TextEnd(), true);
}

bool TextCaret::MarkLines(int64_t first, int64_t count) {
  if (first < 0 || count <= 0) return false;
  const PaneLines& lines = geometry_.Lines();
  if (first + count > lines.LineCount()) geometry_.FinishCount();
  if (first >= lines.LineCount()) return false;
  const int64_t last = std::min(first + count, lines.LineCount()) - 1;
  anchor_ = {last, lines.Line(last).size()};
  MoveTo({{first, 0}}, true);
  return true;
}

void TextCaret::SelectWordAt(TextPosition at) {
  const TextRows& rows = geometry_.Rows();
  // The whole line when it is short enough, else the row: a word never has to
  // convert megabytes.
  std::size_t from = 0;
  std::string_view bytes = geometry_.Lines().Line(at.line);
  if (bytes.size() > kWordSearchLineLimit) {
    const int64_t row = rows.RowOf(at);
    from = rows.RowStart(row);
    bytes = rows.Row(row);
  }
  const auto code_page = ujson::ActiveCodePage();
  const QString text = FromDocumentText(bytes);
  int start = static_cast<int>(Utf16Column(bytes, at.byte - from, code_page));
  int end = start;
  while (start > 0 && IsWordChar(text[start - 1])) --start;
  while (end < text.size() && IsWordChar(text[end])) ++end;
  if (start == end && end < text.size()) ++end;  // a lone mark is a word of its own
  anchor_ = {at.line, from + ByteColumn(bytes, static_cast<std::size_t>(start), code_page)};
  MoveTo({{at.line, from + ByteColumn(bytes, static_cast<std::size_t>(end), code_page)}}, true);
}

int TextCaret::ColumnInRow(int64_t row, TextPosition position) const {
  const TextRows& rows = geometry_.Rows();
  const int64_t line = rows.LineOfRow(row);
  const std::size_t start = rows.RowStart(row);
  std::size_t byte = position.line < line ? 0 : position.byte;
  if (position.line > line) byte = rows.RowEnd(row);
  const std::size_t in_row = std::clamp(byte, start, rows.RowEnd(row)) - start;
  return static_cast<int>(Utf16Column(rows.Row(row), in_row, ujson::ActiveCodePage()));
}

CaretPlace TextCaret::PlaceInRow(int64_t row, int column) const {
  const TextRows& rows = geometry_.Rows();
  const std::size_t byte =
      rows.RowStart(row) + ByteColumn(rows.Row(row), static_cast<std::size_t>(std::max(0, column)),
                                      ujson::ActiveCodePage());
  return {{rows.LineOfRow(row), byte}, !rows.IsLastRowOfLine(row) && byte >= rows.RowEnd(row)};
}

CaretPlace TextCaret::PlaceAt(int64_t row, qreal x) const {
  return PlaceInRow(row, layouts_.Of(row).lineAt(0).xToCursor(x));
}

CaretPlace TextCaret::TextEnd() const { return {geometry_.End()}; }

CaretPlace TextCaret::Previous() const {
  const TextRows& rows = geometry_.Rows();
  const int64_t row = CursorRow();
  const int column = ColumnInRow(row, cursor_);
  if (column > 0) return PlaceInRow(row, layouts_.Of(row).previousCursorPosition(column));
  const int64_t line = rows.LineOfRow(row);
  if (row > rows.FirstRowOf(line)) {
    const QTextLayout& above = layouts_.Of(row - 1);
    return PlaceInRow(row - 1, above.previousCursorPosition(static_cast<int>(above.text().size())));
  }
  return {line > 0 ? TextPosition{line - 1, geometry_.Lines().Line(line - 1).size()} : cursor_};
}

CaretPlace TextCaret::Next() {
  const TextRows& rows = geometry_.Rows();
  const int64_t row = CursorRow();
  if (cursor_.byte < rows.RowEnd(row)) {
    return PlaceInRow(row, layouts_.Of(row).nextCursorPosition(ColumnInRow(row, cursor_)));
  }
  if (!rows.IsLastRowOfLine(row))
    return PlaceInRow(row + 1, layouts_.Of(row + 1).nextCursorPosition(0));
  const int64_t line = rows.LineOfRow(row);
  if (line + 1 >= geometry_.Lines().LineCount()) geometry_.CountTowards(rows.RowCount());
  return {line + 1 < geometry_.Lines().LineCount() ? TextPosition{line + 1, 0} : cursor_};
}

CaretPlace TextCaret::Vertical(int64_t rows) {
  const int64_t from = CursorRow();
  if (goal_x_ < 0) goal_x_ = layouts_.Of(from).lineAt(0).cursorToX(ColumnInRow(from, cursor_));
  if (rows > 0) geometry_.CountTowards(from + rows);  // the lines below may not be counted yet
  const int64_t to = std::clamp<int64_t>(from + rows, 0, geometry_.Rows().RowCount() - 1);
  if (to == from) {
    if (rows < 0) return TextStart();
    // Still counting: the end is not known yet, and the caret waits where it is.
    return geometry_.Lines().CountKnown() ? TextEnd() : CaretPlace{cursor_, cursor_at_row_end_};
  }
  return PlaceAt(to, goal_x_);
}

CaretPlace TextCaret::RowStart() const {
  const TextRows& rows = geometry_.Rows();
  const int64_t row = CursorRow();
  return {{rows.LineOfRow(row), rows.RowStart(row)}};
}

CaretPlace TextCaret::RowEnd() const {
  const TextRows& rows = geometry_.Rows();
  const int64_t row = CursorRow();
  return {{rows.LineOfRow(row), rows.RowEnd(row)}, !rows.IsLastRowOfLine(row)};
}

}  // namespace vantory
