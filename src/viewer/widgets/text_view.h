// The read-only text pane: a text of any size kept as the library's bytes.
//
// Where rows stand (the line and row index, the top row, the scroll bar) is the
// view logic's TextPaneGeometry. This widget lays out and paints only the rows
// in sight, one short layout a row, so even a line of many megabytes shows at
// once; it also keeps the cursor and selection and answers keys and the mouse.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "logic/text_pane_geometry.h"

class QAction;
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
  const std::string& Text() const noexcept { return geometry_.Lines().Text(); }
  const TextPaneGeometry& Geometry() const noexcept { return geometry_; }

  // The selection as byte offsets into Text(): [SelectionStart, SelectionEnd).
  std::size_t SelectionStart() const noexcept;
  std::size_t SelectionEnd() const noexcept;
  bool HasSelection() const noexcept { return anchor_ != cursor_; }
  std::size_t CursorPosition() const noexcept { return cursor_; }
  void Select(std::size_t anchor, std::size_t cursor);
  void SelectAll();
  // The selected bytes converted through the code page layer, CR LF kept.
  QString SelectedText() const;
  // Puts SelectedText() on the clipboard with LF line ends, the platform's own;
  // nothing happens without a selection.
  void Copy() const;

  // The first line in sight, and the wrapped row of it at the top.
  int64_t TopLine() const noexcept;
  int TopRow() const noexcept;
  // Wrapped rows of a line at the current width.
  int RowsOfLine(int64_t line) const;
  // Selects count whole lines from first (0-based) and scrolls first to the top:
  // how the other panes point at a member in this one.
  void MarkLines(int64_t first, int64_t count);
  // Actions the window adds below the pane's own in its context menu.
  void SetExtraMenuActions(QList<QAction*> actions) { extra_actions_ = std::move(actions); }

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
  // A cursor place. At a wrap, the end of one row is the start of the next:
  // row_end tells that the place belongs to the row above.
  struct Place {
    std::size_t offset;
    bool row_end = false;
  };

  QTextLayout& LayoutOf(int64_t row) const;
  void ForgetLayouts();
  void UpdateGeometry();
  void SetTop(int64_t row);
  void ScrollRows(int64_t rows);
  void SyncScrollBar();

  int64_t CursorRow() const;
  // A place's UTF-16 column in its row's layout.
  int ColumnInRow(int64_t row, std::size_t offset) const;
  Place PlaceInRow(int64_t row, int column) const;
  Place PlaceAt(const QPoint& point) const;
  void EnsureCursorVisible();
  void MoveCursor(Place place, bool keep_anchor);
  void MoveVertically(int64_t rows, bool keep_anchor);
  std::size_t PreviousPlace() const;
  std::size_t NextPlace() const;
  bool HandleNavigationKey(const QKeyEvent& key);
  void SelectWordAt(const QPoint& point);
  void RestartBlink();
  void PaintRow(QPainter& painter, int64_t row, qreal y) const;

  TextPaneGeometry geometry_;
  std::size_t anchor_ = 0;
  std::size_t cursor_ = 0;
  bool cursor_at_row_end_ = false;
  // Horizontal place that up and down keep while they cross shorter rows.
  qreal goal_x_ = -1;
  int wheel_remainder_ = 0;
  bool selecting_ = false;
  bool caret_shown_ = false;
  bool syncing_scroll_bar_ = false;
  QBasicTimer blink_;
  mutable std::unordered_map<int64_t, std::unique_ptr<QTextLayout>> layouts_;
  QList<QAction*> extra_actions_;
};

}  // namespace vantory
