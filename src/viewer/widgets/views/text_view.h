// The read-only text pane: a text of any size, as the library's bytes, read
// line by line from a line source.
//
// Where rows stand (the line and row index, the top row, the scroll bar) is the
// view logic's TextPaneGeometry, the rows' layouts its RowLayouts, and where the
// caret and the selection go its TextCaret. This widget paints only the rows in
// sight, one short layout a row, so even a line of many megabytes shows at
// once, and turns keys and the mouse into caret moves.
// A node's text comes straight from the document: the first screen shows at
// once, and its line count goes on in slices between events: the scroll range
// grows with it, and Ctrl+End goes to the end once the count is done.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/clipboard_writer.h"
#include "colour/syntax_spans.h"
#include "text_pane/line_source.h"
#include "text_pane/row_layouts.h"
#include "text_pane/text_caret.h"
#include "text_pane/text_pane_geometry.h"
#include "text_pane/text_position.h"

class QAction;
class QTextLayout;

namespace vantory {

class TextLines;

class TextView final : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TextView(QWidget* parent = nullptr);
  ~TextView() override;

  // Shows text (bytes in the active code page, lines ending in CR LF or LF)
  // from its top, with nothing selected.
  void SetText(std::string text);
  // The same for a text whose lines are indexed already, shared with its maker.
  void SetText(std::shared_ptr<const TextLines> lines);
  // Makes a source of the same lines that a copy may read on another thread:
  // it owns or shares all it reads. Nullptr when there is none.
  using CopySource = std::function<std::unique_ptr<const LineSource>()>;
  // The same for lines made on demand, such as a node's indented text. Without
  // a copy source, copies are written at once, whatever their size.
  // At least the bytes of the whole text, counted without writing it: a
  // large copy of all of it then asks at once. Zero when unknown.
  using WholeTextBytes = std::function<qint64()>;
  void SetLines(std::unique_ptr<LineSource> lines, CopySource copy_source = {},
                WholeTextBytes whole_bytes = {});
  void Clear();
  // The whole text, built afresh: for small texts.
  std::string Text() const;
  // The text given to SetText, without a copy; nullptr for lines made on demand.
  const std::string* PlainText() const noexcept;
  // The same, shared, for work on another thread or to keep; nullptr for lines
  // made on demand.
  std::shared_ptr<const std::string> SharedPlainText() const;
  std::shared_ptr<const TextLines> SharedLines() const;
  const LineSource& Lines() const noexcept { return geometry_.Lines().Source(); }
  const TextPaneGeometry& Geometry() const noexcept { return geometry_; }
  // Whether the line count is still being counted between events.
  bool Counting() const noexcept { return count_timer_.isActive() || count_waits_; }

  // The selection: [SelectionStart, SelectionEnd).
  TextPosition SelectionStart() const noexcept { return caret_.SelectionStart(); }
  TextPosition SelectionEnd() const noexcept { return caret_.SelectionEnd(); }
  bool HasSelection() const noexcept { return caret_.HasSelection(); }
  TextPosition CursorPosition() const noexcept { return caret_.Cursor(); }
  void Select(TextPosition anchor, TextPosition cursor);
  void SelectAll();
  // The selected bytes converted through the code page layer, line breaks kept.
  QString SelectedText() const;
  // Puts the selection on the clipboard as UTF-8 with LF line ends, the
  // platform's own; nothing happens without a selection, or while a copy is
  // still being written. A copy larger than CopyQuestionBytes() asks first. A
  // large selection is written in the background from the copy source.
  void Copy();
  void SetCopyQuestionBytes(std::size_t bytes) noexcept;
  std::size_t CopyQuestionBytes() const noexcept;
  static constexpr std::size_t kCopyQuestionBytes = std::size_t{256} << 20;
  // Selections over this many lines, or with this many bytes in their first
  // and last lines, are written in the background when there is a copy source.
  static constexpr int64_t kBackgroundCopyLines = 10'000;
  static constexpr std::size_t kBackgroundCopyBytes = std::size_t{4} << 20;
  const ClipboardWriter& Clipboard() const noexcept { return *clipboard_; }
  ClipboardWriter& Clipboard() noexcept { return *clipboard_; }
  // Copies through the window's writer rather than one of the pane's own, so
  // that one copy at a time is written, whichever pane it came from.
  void UseClipboard(ClipboardWriter& clipboard);

  // The first line in sight, and the wrapped row of it at the top.
  int64_t TopLine() const noexcept;
  int TopRow() const noexcept;
  // Wrapped rows of a line at the current width.
  int RowsOfLine(int64_t line) const;
  // Selects count whole lines from first (0-based) and scrolls first to the top:
  // how the other panes point at a member in this one.
  void MarkLines(int64_t first, int64_t count);
  // Lines to paint on a background of their own, such as a query's results,
  // asked for each line in sight as it is painted; none when empty.
  using LineMarks = std::function<bool(int64_t line)>;
  void SetLineMarks(LineMarks marks, QColor background);
  bool LineMarked(int64_t line) const { return line_marks_ && line_marks_(line); }
  // The text's syntax: strict for the library's own text (the default),
  // lenient for a source text. Colours follow the palette, light or dark.
  void SetSyntaxDialect(SyntaxDialect dialect);
  // Wrapping long lines (the default), or one row a line with a sideways scroll bar.
  void SetWrap(bool wrap);
  bool Wraps() const noexcept { return geometry_.Wraps(); }
  // Actions the window adds below the pane's own in its context menu.
  void SetExtraMenuActions(QList<QAction*> actions) { extra_actions_ = std::move(actions); }

 signals:
  // The user moved the caret, by key or mouse.
  void CursorMoved();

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
  void UpdateGeometry();
  void SetTop(int64_t row);
  void ScrollRows(int64_t rows);
  void SyncScrollBar();
  void ShowNewText();
  void CountLines();
  // The count waits while a copy is written and goes on once it ends.
  void FollowClipboard();
  void ResumeCount();
  bool CopyMayTakeLong() const;
  // What the selection takes at least, known without writing it.
  qint64 SelectionBytesAtLeast() const;

  CaretPlace PlaceAt(const QPoint& point) const;
  void EnsureCursorVisible();
  void MoveCursor(CaretPlace place, bool keep_anchor);
  // After the caret moved: in sight, blinking afresh, painted.
  void ShowCaret();
  bool HandleNavigationKey(const QKeyEvent& key);
  void RestartBlink();
  void PaintRow(QPainter& painter, int64_t row, qreal y) const;
  void UpdateColours();
  // The pixels the rows are scrolled to the left, without wrapping.
  int LeftOffset() const;
  void SyncSideScrollBar(qreal widest_row);
  void EnsureCursorVisibleSideways();

  TextPaneGeometry geometry_;
  RowLayouts layouts_{geometry_};
  TextCaret caret_{geometry_, layouts_};
  int wheel_remainder_ = 0;
  SyntaxDialect dialect_ = SyntaxDialect::kStrict;
  bool selecting_ = false;
  bool caret_shown_ = false;
  bool syncing_scroll_bar_ = false;
  QBasicTimer blink_;
  QBasicTimer count_timer_;
  // The count stopped for a copy being written.
  bool count_waits_ = false;
  CopySource copy_source_;
  WholeTextBytes whole_bytes_;
  // The pane's own writer until the window gives it its one.
  std::unique_ptr<ClipboardWriter> own_clipboard_;
  ClipboardWriter* clipboard_;
  QMetaObject::Connection clipboard_done_;
  // Grows with every text shown.
  uint64_t text_generation_ = 0;
  QList<QAction*> extra_actions_;
  LineMarks line_marks_;
  QColor line_mark_background_;
  // Ctrl+End pressed while the count goes on: whether it extends the selection.
  std::optional<bool> end_after_count_;
};

}  // namespace vantory
