// The read-only text pane: a text of any size kept as the library's bytes.
#include "widgets/text_view.h"

#include <ujson/code_page.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "logic/line_columns.h"
#include "logic/text_conversion.h"
#include "widgets/error_guard.h"

namespace vantory {
namespace {

constexpr int kSideMargin = 4;
constexpr int kTopMargin = 2;
// Layouts kept before the cache starts afresh: a few screens of lines.
constexpr std::size_t kMaxCachedLayouts = 1024;

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  row_height_ = std::max(1, QFontMetrics(font()).lineSpacing());
  SyncScrollBar();
}

TextView::~TextView() = default;

void TextView::SetText(std::string text) {
  ForgetLayouts();
  lines_.SetText(std::move(text));
  top_ = {};
  anchor_ = cursor_ = 0;
  goal_x_ = -1;
  SyncScrollBar();
  viewport()->update();
}

void TextView::Clear() { SetText({}); }

std::size_t TextView::SelectionStart() const noexcept { return std::min(anchor_, cursor_); }

std::size_t TextView::SelectionEnd() const noexcept { return std::max(anchor_, cursor_); }

void TextView::Select(std::size_t anchor, std::size_t cursor) {
  const std::size_t size = lines_.Text().size();
  anchor_ = std::min(anchor, size);
  MoveCursor({std::min(cursor, size)}, true);
}

void TextView::SelectAll() {
  anchor_ = 0;
  cursor_ = lines_.Text().size();
  viewport()->update();
}

QString TextView::SelectedText() const {
  return FromDocumentText(
      std::string_view(lines_.Text()).substr(SelectionStart(), SelectionEnd() - SelectionStart()));
}

void TextView::Copy() const {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

int TextView::RowsOfLine(int64_t line) const { return LayoutOf(line).lineCount(); }

// ---- layout ----------------------------------------------------------------

QTextLayout& TextView::LayoutOf(int64_t line) const {
  std::unique_ptr<QTextLayout>& slot = layouts_[line];
  if (slot) return *slot;
  auto layout = std::make_unique<QTextLayout>(FromDocumentText(lines_.Line(line)), font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  const int width = WrapWidth();
  for (int row = 0;; ++row) {
    QTextLine text_line = layout->createLine();
    if (!text_line.isValid()) break;
    text_line.setLineWidth(width);
    text_line.setPosition(QPointF(0, static_cast<qreal>(row) * row_height_));
  }
  layout->endLayout();
  slot = std::move(layout);
  return *slot;
}

void TextView::ForgetLayouts() {
  layouts_.clear();
  last_top_known_ = false;
}

int TextView::WrapWidth() const { return std::max(1, viewport()->width() - 2 * kSideMargin); }

int TextView::VisibleRows() const {
  return std::max(1, (viewport()->height() - kTopMargin) / row_height_);
}

// ---- rows and scrolling ----------------------------------------------------

bool TextView::NextRow(RowPos& pos) const {
  if (pos.row + 1 < RowsOfLine(pos.line)) {
    ++pos.row;
    return true;
  }
  if (pos.line + 1 >= lines_.LineCount()) return false;
  pos = {pos.line + 1, 0};
  return true;
}

bool TextView::PreviousRow(RowPos& pos) const {
  if (pos.row > 0) {
    --pos.row;
    return true;
  }
  if (pos.line == 0) return false;
  pos = {pos.line - 1, RowsOfLine(pos.line - 1) - 1};
  return true;
}

TextView::RowPos TextView::Advanced(RowPos pos, int rows) const {
  for (; rows > 0 && NextRow(pos); --rows) {
  }
  for (; rows < 0 && PreviousRow(pos); ++rows) {
  }
  return pos;
}

// The top from which the last row is at the bottom of the pane.
TextView::RowPos TextView::LastTop() const {
  if (!last_top_known_) {
    const int64_t last = lines_.LineCount() - 1;
    last_top_ = Advanced({last, RowsOfLine(last) - 1}, -(VisibleRows() - 1));
    last_top_known_ = true;
  }
  return last_top_;
}

void TextView::SetTop(RowPos top) {
  top = std::min(top, LastTop());
  if (top == top_) return;
  top_ = top;
  SyncScrollBar();
  viewport()->update();
}

void TextView::ScrollRows(int rows) { SetTop(Advanced(top_, rows)); }

void TextView::SyncScrollBar() {
  syncing_scroll_bar_ = true;
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, static_cast<int>(std::min<int64_t>(LastTop().line, INT32_MAX)));
  bar->setPageStep(VisibleRows());
  bar->setSingleStep(1);
  bar->setValue(static_cast<int>(std::min<int64_t>(top_.line, INT32_MAX)));
  syncing_scroll_bar_ = false;
}

void TextView::scrollContentsBy(int, int) {
  if (syncing_scroll_bar_) return;
  const QScrollBar* bar = verticalScrollBar();
  SetTop(bar->value() == bar->maximum() ? LastTop() : RowPos{bar->value(), 0});
}

// ---- cursor ----------------------------------------------------------------

int64_t TextView::CursorLine() const { return lines_.LineOf(cursor_); }

int TextView::CursorColumn() const {
  const int64_t line = CursorLine();
  const std::size_t start = lines_.LineStart(line);
  const std::size_t in_line = std::min(cursor_, lines_.LineEnd(line)) - start;
  return static_cast<int>(Utf16Column(lines_.Line(line), in_line, ujson::ActiveCodePage()));
}

TextView::RowPos TextView::CursorRow() const {
  const int64_t line = CursorLine();
  const int column = CursorColumn();
  const QTextLine row = LayoutOf(line).lineForTextPosition(column);
  const bool on_row_above = cursor_at_row_end_ && row.lineNumber() > 0 && row.textStart() == column;
  return {line, row.lineNumber() - (on_row_above ? 1 : 0)};
}

std::size_t TextView::OffsetAt(int64_t line, int column) const {
  return lines_.LineStart(line) + ByteColumn(lines_.Line(line),
                                             static_cast<std::size_t>(std::max(0, column)),
                                             ujson::ActiveCodePage());
}

TextView::Place TextView::PlaceInRow(RowPos pos, int column) const {
  const QTextLayout& layout = LayoutOf(pos.line);
  const QTextLine row = layout.lineAt(pos.row);
  const bool wrapped = pos.row + 1 < layout.lineCount();
  return {OffsetAt(pos.line, column), wrapped && column >= row.textStart() + row.textLength()};
}

TextView::Place TextView::PlaceAt(const QPoint& point) const {
  RowPos pos = top_;
  if (point.y() >= kTopMargin) pos = Advanced(top_, (point.y() - kTopMargin) / row_height_);
  const QTextLine row = LayoutOf(pos.line).lineAt(pos.row);
  return PlaceInRow(pos, row.xToCursor(point.x() - kSideMargin));
}

void TextView::EnsureCursorVisible() {
  const RowPos cursor = CursorRow();
  if (cursor < top_) {
    SetTop(cursor);
  } else if (Advanced(top_, VisibleRows() - 1) < cursor) {
    SetTop(Advanced(cursor, -(VisibleRows() - 1)));
  }
}

void TextView::MoveCursor(Place place, bool keep_anchor) {
  cursor_ = place.offset;
  cursor_at_row_end_ = place.row_end;
  if (!keep_anchor) anchor_ = cursor_;
  EnsureCursorVisible();
  RestartBlink();
  viewport()->update();
}

void TextView::MoveVertically(int rows, bool keep_anchor) {
  const RowPos from = CursorRow();
  const QTextLine from_row = LayoutOf(from.line).lineAt(from.row);
  if (goal_x_ < 0) goal_x_ = from_row.cursorToX(CursorColumn());
  const RowPos to = Advanced(from, rows);
  const qreal goal = goal_x_;
  if (to == from) {
    MoveCursor({rows < 0 ? lines_.LineStart(from.line) : lines_.LineEnd(from.line)}, keep_anchor);
  } else {
    MoveCursor(PlaceInRow(to, LayoutOf(to.line).lineAt(to.row).xToCursor(goal)), keep_anchor);
  }
  goal_x_ = goal;
}

bool TextView::HandleNavigationKey(const QKeyEvent& key) {
  const bool shift = key.modifiers() & Qt::ShiftModifier;
  const bool control = key.modifiers() & Qt::ControlModifier;
  const int64_t line = CursorLine();
  const int column = CursorColumn();
  const QTextLayout& layout = LayoutOf(line);
  const int page = std::max(1, VisibleRows() - 1);
  switch (key.key()) {
    case Qt::Key_Left:
      MoveCursor({column > 0 ? OffsetAt(line, layout.previousCursorPosition(column))
                  : line > 0 ? lines_.LineEnd(line - 1)
                             : cursor_},
                 shift);
      return true;
    case Qt::Key_Right:
      MoveCursor({cursor_ < lines_.LineEnd(line) ? OffsetAt(line, layout.nextCursorPosition(column))
                  : line + 1 < lines_.LineCount() ? lines_.LineStart(line + 1)
                                                  : cursor_},
                 shift);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (control) {
        ScrollRows(key.key() == Qt::Key_Up ? -1 : 1);
      } else {
        MoveVertically(key.key() == Qt::Key_Up ? -1 : 1, shift);
      }
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      const int rows = key.key() == Qt::Key_PageUp ? -page : page;
      ScrollRows(rows);
      MoveVertically(rows, shift);
      return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
      const bool home = key.key() == Qt::Key_Home;
      if (control) {
        MoveCursor({home ? 0 : lines_.Text().size()}, shift);
      } else {
        const RowPos pos = CursorRow();
        const QTextLine row = layout.lineAt(pos.row);
        MoveCursor(PlaceInRow(pos, home ? row.textStart() : row.textStart() + row.textLength()),
                   shift);
      }
      return true;
    }
    default:
      return false;
  }
}

void TextView::SelectWordAt(const QPoint& point) {
  const std::size_t offset = PlaceAt(point).offset;
  const int64_t line = lines_.LineOf(offset);
  const QString text = LayoutOf(line).text();
  int start = static_cast<int>(
      Utf16Column(lines_.Line(line), offset - lines_.LineStart(line), ujson::ActiveCodePage()));
  int end = start;
  while (start > 0 && IsWordChar(text[start - 1])) --start;
  while (end < text.size() && IsWordChar(text[end])) ++end;
  if (start == end && end < text.size()) ++end;  // a lone mark is a word of its own
  anchor_ = OffsetAt(line, start);
  MoveCursor({OffsetAt(line, end)}, true);
}

void TextView::RestartBlink() {
  caret_shown_ = hasFocus();
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

// ---- events ----------------------------------------------------------------

bool TextView::event(QEvent* event) {
  // Copy and Select All belong to this pane while it has the focus.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TextView::paintEvent(QPaintEvent*) {
  Guarded([&] {
    if (layouts_.size() > kMaxCachedLayouts) layouts_.clear();
    QPainter painter(viewport());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QPalette& colours = palette();
    painter.setPen(colours.color(group, QPalette::Text));
    QTextLayout::FormatRange selected;
    selected.format.setBackground(colours.brush(group, QPalette::Highlight));
    selected.format.setForeground(colours.brush(group, QPalette::HighlightedText));
    const std::size_t selection_start = SelectionStart();
    const std::size_t selection_end = SelectionEnd();
    const RowPos cursor_row = CursorRow();
    const int cursor_column = CursorColumn();
    const int space = QFontMetrics(font()).horizontalAdvance(QLatin1Char(' '));

    qreal y = kTopMargin - static_cast<qreal>(top_.row) * row_height_;
    for (int64_t line = top_.line; line < lines_.LineCount() && y < viewport()->height(); ++line) {
      QTextLayout& layout = LayoutOf(line);
      const std::size_t start = lines_.LineStart(line);
      const std::size_t end = lines_.LineEnd(line);
      const QPointF origin(kSideMargin, y);
      QList<QTextLayout::FormatRange> ranges;
      if (selection_start < selection_end && selection_start <= end && selection_end > start) {
        const std::string_view bytes = lines_.Line(line);
        const auto code_page = ujson::ActiveCodePage();
        const auto from = Utf16Column(bytes, std::max(selection_start, start) - start, code_page);
        const auto to = Utf16Column(bytes, std::min(selection_end, end) - start, code_page);
        selected.start = static_cast<int>(from);
        selected.length = static_cast<int>(to - from);
        ranges.append(selected);
        if (selection_end > end) {  // the line break is selected too
          const QTextLine last = layout.lineAt(layout.lineCount() - 1);
          painter.fillRect(QRectF(origin.x() + last.naturalTextWidth(), origin.y() + last.y(),
                                  space, row_height_),
                           selected.format.background());
        }
      }
      layout.draw(&painter, origin, ranges);
      if (caret_shown_ && line == cursor_row.line) {
        const QTextLine row = layout.lineAt(cursor_row.row);
        painter.fillRect(
            QRectF(origin.x() + row.cursorToX(cursor_column), origin.y() + row.y(), 1, row_height_),
            colours.brush(group, QPalette::Text));
      }
      y += static_cast<qreal>(layout.lineCount()) * row_height_;
    }
  });
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ForgetLayouts();
  top_.row = std::min(top_.row, RowsOfLine(top_.line) - 1);
  top_ = std::min(top_, LastTop());
  SyncScrollBar();
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    row_height_ = std::max(1, QFontMetrics(font()).lineSpacing());
    ForgetLayouts();
    top_.row = 0;
    SyncScrollBar();
    viewport()->update();
  }
}

void TextView::keyPressEvent(QKeyEvent* event) {
  Guarded([&] {
    if (event->matches(QKeySequence::Copy)) {
      Copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
      SelectAll();
    } else {
      const int key = event->key();
      const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                            key == Qt::Key_PageDown;
      if (!vertical) goal_x_ = -1;
      if (!HandleNavigationKey(*event)) {
        event->ignore();
        return;
      }
    }
    event->accept();
  });
}

void TextView::mousePressEvent(QMouseEvent* event) {
  Guarded([&] {
    if (event->button() != Qt::LeftButton) return;
    goal_x_ = -1;
    selecting_ = true;
    MoveCursor(PlaceAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
  });
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  Guarded([&] {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    QPoint point = event->position().toPoint();
    // Dragging past an edge scrolls towards it.
    if (point.y() < 0) {
      ScrollRows(-1);
    } else if (point.y() >= viewport()->height()) {
      ScrollRows(1);
    }
    point.setY(std::clamp(point.y(), 0, viewport()->height() - 1));
    MoveCursor(PlaceAt(point), true);
  });
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) selecting_ = false;
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
  Guarded([&] {
    if (event->button() == Qt::LeftButton) SelectWordAt(event->position().toPoint());
  });
}

void TextView::wheelEvent(QWheelEvent* event) {
  Guarded([&] {
    wheel_remainder_ += event->angleDelta().y();
    const int notches = wheel_remainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheel_remainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) ScrollRows(-notches * QApplication::wheelScrollLines());
    event->accept();
  });
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
  Guarded([&] {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"), [this] { Guarded([this] { Copy(); }); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    menu.addSeparator();
    QAction* all = menu.addAction(QStringLiteral("Select All"), [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!lines_.Text().empty());
    menu.exec(event->globalPos());
  });
}

void TextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  caret_shown_ = false;
  viewport()->update();
}

void TextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  caret_shown_ = !caret_shown_;
  viewport()->update();
}

}  // namespace vantory
