// The read-only text pane: a text of any size kept as the library's bytes.
//
// Only the lines in sight are converted, laid out (wrapped at the pane's width)
// and painted, so a text of a hundred megabytes costs its bytes, an index of its
// line starts and a page of layouts. The scroll bar counts lines; wrapped rows
// inside a line are reached with the keys and the wheel.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "logic/text_lines.h"

class QTextLayout;

namespace vantory {

class TextView final : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TextView(QWidget* parent = nullptr);
  ~TextView() override;

  // Shows text (bytes in the active code page, lines ending in CR LF or LF)
  // from its top, with nothing selected.
  void SetText(std::string text);
  void Clear();
  const std::string& Text() const noexcept { return lines_.Text(); }

  // The selection as byte offsets into Text(): [SelectionStart, SelectionEnd).
  std::size_t SelectionStart() const noexcept;
  std::size_t SelectionEnd() const noexcept;
  bool HasSelection() const noexcept { return anchor_ != cursor_; }
  std::size_t CursorPosition() const noexcept { return cursor_; }
  void Select(std::size_t anchor, std::size_t cursor);
  void SelectAll();
  // The selected bytes converted through the code page layer.
  QString SelectedText() const;
  // Puts SelectedText() on the clipboard; nothing happens without a selection.
  void Copy() const;

  // The first line in sight, and the wrapped row of it at the top.
  int64_t TopLine() const noexcept { return top_.line; }
  int TopRow() const noexcept { return top_.row; }
  // Wrapped rows of a line at the current width.
  int RowsOfLine(int64_t line) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // A wrapped row: the line and the row inside it.
  struct RowPos {
    int64_t line = 0;
    int row = 0;
    auto operator<=>(const RowPos&) const = default;
  };

  QTextLayout& LayoutOf(int64_t line) const;
  void ForgetLayouts();
  int WrapWidth() const;
  int VisibleRows() const;

  bool NextRow(RowPos& pos) const;
  bool PreviousRow(RowPos& pos) const;
  RowPos Advanced(RowPos pos, int rows) const;
  RowPos LastTop() const;
  void SetTop(RowPos top);
  void ScrollRows(int rows);
  void SyncScrollBar();

  // Where the cursor stands: its line, its UTF-16 column and its wrapped row.
  int64_t CursorLine() const;
  int CursorColumn() const;
  RowPos CursorRow() const;
  // A cursor place. At a wrap, the end of one row is the start of the next:
  // row_end tells that the place belongs to the row above.
  struct Place {
    std::size_t offset;
    bool row_end = false;
  };
  std::size_t OffsetAt(int64_t line, int column) const;
  // The place of a column in a wrapped row of a line.
  Place PlaceInRow(RowPos pos, int column) const;
  Place PlaceAt(const QPoint& point) const;
  void EnsureCursorVisible();
  void MoveCursor(Place place, bool keep_anchor);
  void MoveVertically(int rows, bool keep_anchor);
  bool HandleNavigationKey(const QKeyEvent& key);
  void SelectWordAt(const QPoint& point);
  void RestartBlink();

  TextLines lines_;
  RowPos top_;
  std::size_t anchor_ = 0;
  std::size_t cursor_ = 0;
  bool cursor_at_row_end_ = false;
  int row_height_ = 1;
  // Horizontal place that up and down keep while they cross shorter rows.
  qreal goal_x_ = -1;
  int wheel_remainder_ = 0;
  bool selecting_ = false;
  bool caret_shown_ = false;
  bool syncing_scroll_bar_ = false;
  QBasicTimer blink_;
  mutable std::unordered_map<int64_t, std::unique_ptr<QTextLayout>> layouts_;
  mutable bool last_top_known_ = false;
  mutable RowPos last_top_;
};

}  // namespace vantory
