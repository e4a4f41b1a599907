// The read-only text pane: a text of any size kept as the library's bytes.
#include "views/text_view.h"
#include <ujson/code_page.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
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
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "app/error_guard.h"
#include "copy/clipboard_bytes.h"
#include "text/line_columns.h"
#include "text/text_conversion.h"
#include "text_pane/row_layout.h"
#include "text_pane/shared_text_lines.h"
#include "text_pane/text_lines.h"
#include "text_pane/text_range.h"

namespace vantory {
namespace {

constexpr int kSideMargin = TextPaneGeometry::kSideMargin;
// Layouts kept before the cache starts afresh: a few screens of rows.
constexpr std::size_t kMaxCachedLayouts = 1024;
// A double click looks for the word in its whole line up to this size, in its row beyond.
constexpr std::size_t kWordSearchLineLimit = 64 * 1024;
// The line count done at once when a text is shown, in values of the
// document: a small node's whole count, a few milliseconds.
constexpr int64_t kFirstCountWork = 20'000;
// Then, between events: slices of values, for about kCountSliceMs at a time.
constexpr int64_t kCountSliceWork = 5'000;
constexpr qint64 kCountSliceMs = 12;

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

TextView::TextView(QWidget* parent)
    : QAbstractScrollArea(parent),
      own_clipboard_(
          std::make_unique<ClipboardWriter>(*this, static_cast<qint64>(kCopyQuestionBytes))),
      clipboard_(own_clipboard_.get()) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  UpdateGeometry();
}

TextView::~TextView() = default;

void TextView::SetText(std::string text) {
  SetText(std::make_shared<const TextLines>(std::move(text)));
}

void TextView::SetText(std::shared_ptr<const TextLines> lines) {
  ForgetLayouts();
  geometry_.SetSource(std::make_unique<SharedTextLines>(lines));
  copy_source_ = [lines] { return std::make_unique<SharedTextLines>(lines); };
  ShowNewText();
}

void TextView::SetLines(std::unique_ptr<LineSource> lines, CopySource copy_source) {
  ForgetLayouts();
  geometry_.SetSource(std::move(lines));
  copy_source_ = std::move(copy_source);
  geometry_.CountSome(kFirstCountWork);
  ShowNewText();
}

void TextView::ShowNewText() {
  ++text_generation_;
  anchor_ = cursor_ = {};
  cursor_at_row_end_ = false;
  goal_x_ = -1;
  if (geometry_.Lines().CountKnown()) {
    count_timer_.stop();
  } else {
    count_timer_.start(0, this);
  }
  SyncScrollBar();
  viewport()->update();
}

void TextView::CountLines() {
  QElapsedTimer slice;
  slice.start();
  while (!geometry_.CountSome(kCountSliceWork)) {
    if (slice.elapsed() >= kCountSliceMs) return;
  }
  count_timer_.stop();
  SyncScrollBar();
  viewport()->update();
}

void TextView::Clear() { SetText(std::string()); }

const std::string* TextView::PlainText() const noexcept {
  if (const auto* shared = dynamic_cast<const SharedTextLines*>(&Lines())) {
    return &shared->Lines().Text();
  }
  const auto* plain = dynamic_cast<const TextLines*>(&Lines());
  return plain == nullptr ? nullptr : &plain->Text();
}

std::shared_ptr<const TextLines> TextView::SharedLines() const {
  const auto* shared = dynamic_cast<const SharedTextLines*>(&Lines());
  return shared == nullptr ? nullptr : shared->Shared();
}

std::shared_ptr<const std::string> TextView::SharedPlainText() const {
  std::shared_ptr<const TextLines> lines = SharedLines();
  if (lines == nullptr) return nullptr;
  return {lines, &lines->Text()};
}

std::string TextView::Text() const {
  std::string text;
  const LineSource& source = Lines();
  source.WriteLines(0, source.LineCount(), [&text](std::string_view chunk) {
    text.append(chunk);
    return true;
  });
  return text;
}

void TextView::Select(TextPosition anchor, TextPosition cursor) {
  const PaneLines& lines = geometry_.Lines();
  const auto clamp = [&lines](TextPosition position) {
    position.line = std::clamp<int64_t>(position.line, 0, lines.LineCount() - 1);
    position.byte = std::min(position.byte, lines.Line(position.line).size());
    return position;
  };
  anchor_ = clamp(anchor);
  MoveCursor({clamp(cursor)}, true);
}

void TextView::MarkLines(int64_t first, int64_t count) {
  if (first < 0 || count <= 0) return;
  const PaneLines& lines = geometry_.Lines();
  if (first + count > lines.LineCount()) geometry_.FinishCount();
  if (first >= lines.LineCount()) return;
  const int64_t last = std::min(first + count, lines.LineCount()) - 1;
  anchor_ = {last, lines.Line(last).size()};
  cursor_ = {first, 0};
  cursor_at_row_end_ = false;
  SetTop(geometry_.Rows().FirstRowOf(first));
  viewport()->update();
}

void TextView::SelectAll() {
  anchor_ = {};
  cursor_ = geometry_.End();
  cursor_at_row_end_ = false;
  SyncScrollBar();
  viewport()->update();
}

QString TextView::SelectedText() const {
  std::string bytes;
  WriteRange(geometry_.Lines(), SelectionStart(), SelectionEnd(), [&bytes](std::string_view chunk) {
    bytes.append(chunk);
    return true;
  });
  return FromDocumentText(bytes);
}

void TextView::Copy() {
  if (!HasSelection()) return;
  const TextPosition from = SelectionStart();
  const TextPosition to = SelectionEnd();
  std::shared_ptr<const LineSource> source;
  if (copy_source_ && CopyMayTakeLong()) source = copy_source_();
  if (source != nullptr) {
    clipboard_->CopyAskingEarly(
        [source, from, to](qint64 limit) -> std::optional<QByteArray> {
          return ClipboardBytes::UpTo(limit, [&](const ClipboardBytes::Sink& sink) {
            return WriteRange(*source, from, to, sink);
          });
        },
        true);
    return;
  }
  const uint64_t text = text_generation_;
  clipboard_->CopyAskingEarly(
      [this, from, to, text](qint64 limit) -> std::optional<QByteArray> {
        // After the question: its event loop may have replaced the text, and
        // then there is nothing left to copy.
        if (text != text_generation_) return std::nullopt;
        return ClipboardBytes::UpTo(limit, [&](const ClipboardBytes::Sink& sink) {
          return WriteRange(geometry_.Lines(), from, to, sink);
        });
      },
      false);
}

bool TextView::CopyMayTakeLong() const {
  const TextPosition from = SelectionStart();
  const TextPosition to = SelectionEnd();
  if (to.line - from.line >= kBackgroundCopyLines) return true;
  const PaneLines& lines = geometry_.Lines();
  const std::size_t end_bytes = from.line == to.line
                                    ? to.byte - from.byte
                                    : lines.Line(from.line).size() - from.byte + to.byte;
  return end_bytes >= kBackgroundCopyBytes;
}

void TextView::UseClipboard(ClipboardWriter& clipboard) {
  clipboard_ = &clipboard;
  own_clipboard_.reset();
}

void TextView::SetCopyQuestionBytes(std::size_t bytes) noexcept {
  clipboard_->SetAskAbove(static_cast<qint64>(std::min<std::size_t>(bytes, INT64_MAX)));
}

std::size_t TextView::CopyQuestionBytes() const noexcept {
  return static_cast<std::size_t>(clipboard_->AskAbove());
}

int64_t TextView::TopLine() const noexcept { return geometry_.TopLine(); }

int TextView::TopRow() const noexcept {
  return static_cast<int>(geometry_.TopRow() - geometry_.Rows().FirstRowOf(TopLine()));
}

int TextView::RowsOfLine(int64_t line) const {
  return static_cast<int>(geometry_.Rows().RowsOfLine(line));
}

// ---- layout and scrolling --------------------------------------------------

QTextLayout& TextView::LayoutOf(int64_t row) const {
  const TextRows& rows = geometry_.Rows();
  const std::size_t start = rows.RowStart(row);
  std::unique_ptr<QTextLayout>& slot = layouts_[{rows.LineOfRow(row), start}];
  if (!slot) slot = LayOutRow(FromDocumentText(geometry_.Rows().Row(row)), font());
  return *slot;
}

void TextView::ForgetLayouts() { layouts_.clear(); }

void TextView::UpdateGeometry() {
  ForgetLayouts();
  geometry_.SetViewport(viewport()->size(), QFontMetrics(font()).lineSpacing(),
                        TextPaneGeometry::CellWidth(font()));
  SyncScrollBar();
  viewport()->update();
}

void TextView::SetTop(int64_t row) {
  const int64_t before = geometry_.TopRow();
  geometry_.SetTopRow(row);
  if (geometry_.TopRow() == before && verticalScrollBar()->maximum() == geometry_.ScrollMaximum())
    return;
  SyncScrollBar();
  viewport()->update();
}

void TextView::ScrollRows(int64_t rows) { SetTop(geometry_.TopRow() + rows); }

void TextView::SyncScrollBar() {
  syncing_scroll_bar_ = true;
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, geometry_.ScrollMaximum());
  bar->setPageStep(geometry_.VisibleRows());
  bar->setSingleStep(1);
  bar->setValue(geometry_.ScrollValue());
  syncing_scroll_bar_ = false;
}

void TextView::scrollContentsBy(int, int) {
  if (syncing_scroll_bar_) return;
  geometry_.ScrollTo(verticalScrollBar()->value());
  viewport()->update();
}

// ---- cursor ----------------------------------------------------------------

int64_t TextView::CursorRow() const { return geometry_.Rows().RowOf(cursor_, cursor_at_row_end_); }

int TextView::ColumnInRow(int64_t row, TextPosition position) const {
  const TextRows& rows = geometry_.Rows();
  const int64_t line = rows.LineOfRow(row);
  const std::size_t start = rows.RowStart(row);
  std::size_t byte = position.line < line ? 0 : position.byte;
  if (position.line > line) byte = rows.RowEnd(row);
  const std::size_t in_row = std::clamp(byte, start, rows.RowEnd(row)) - start;
  return static_cast<int>(Utf16Column(rows.Row(row), in_row, ujson::ActiveCodePage()));
}

TextView::Place TextView::PlaceInRow(int64_t row, int column) const {
  const TextRows& rows = geometry_.Rows();
  const std::size_t byte =
      rows.RowStart(row) + ByteColumn(rows.Row(row), static_cast<std::size_t>(std::max(0, column)),
                                      ujson::ActiveCodePage());
  return {{rows.LineOfRow(row), byte}, !rows.IsLastRowOfLine(row) && byte >= rows.RowEnd(row)};
}

TextView::Place TextView::PlaceAt(const QPoint& point) const {
  const int64_t row = geometry_.RowAtY(point.y());
  return PlaceInRow(row, LayoutOf(row).lineAt(0).xToCursor(point.x() - kSideMargin));
}

void TextView::EnsureCursorVisible() {
  const int64_t before = geometry_.TopRow();
  geometry_.EnsureVisible(CursorRow());
  if (geometry_.TopRow() != before) SyncScrollBar();
}

void TextView::MoveCursor(Place place, bool keep_anchor) {
  cursor_ = place.position;
  cursor_at_row_end_ = place.row_end;
  if (!keep_anchor) anchor_ = cursor_;
  EnsureCursorVisible();
  RestartBlink();
  viewport()->update();
}

void TextView::MoveVertically(int64_t rows, bool keep_anchor) {
  const int64_t from = CursorRow();
  if (goal_x_ < 0) goal_x_ = LayoutOf(from).lineAt(0).cursorToX(ColumnInRow(from, cursor_));
  int64_t to = std::clamp<int64_t>(from + rows, 0, geometry_.Rows().RowCount() - 1);
  if (to == from && rows > 0 && !geometry_.Lines().CountKnown()) {
    geometry_.FinishCount();  // the lines below are not counted yet
    to = std::clamp<int64_t>(from + rows, 0, geometry_.Rows().RowCount() - 1);
  }
  const qreal goal = goal_x_;
  if (to == from) {
    MoveCursor({rows < 0 ? TextPosition{} : geometry_.End()}, keep_anchor);
  } else {
    MoveCursor(PlaceInRow(to, LayoutOf(to).lineAt(0).xToCursor(goal)), keep_anchor);
  }
  goal_x_ = goal;
}

TextPosition TextView::PreviousPlace() const {
  const TextRows& rows = geometry_.Rows();
  const int64_t row = CursorRow();
  const int column = ColumnInRow(row, cursor_);
  if (column > 0) return PlaceInRow(row, LayoutOf(row).previousCursorPosition(column)).position;
  const int64_t line = rows.LineOfRow(row);
  if (row > rows.FirstRowOf(line)) {
    const QTextLayout& above = LayoutOf(row - 1);
    return PlaceInRow(row - 1, above.previousCursorPosition(static_cast<int>(above.text().size())))
        .position;
  }
  return line > 0 ? TextPosition{line - 1, geometry_.Lines().Line(line - 1).size()} : cursor_;
}

TextPosition TextView::NextPlace() {
  const TextRows& rows = geometry_.Rows();
  const int64_t row = CursorRow();
  if (cursor_.byte < rows.RowEnd(row)) {
    return PlaceInRow(row, LayoutOf(row).nextCursorPosition(ColumnInRow(row, cursor_))).position;
  }
  if (!rows.IsLastRowOfLine(row)) {
    return PlaceInRow(row + 1, LayoutOf(row + 1).nextCursorPosition(0)).position;
  }
  const int64_t line = rows.LineOfRow(row);
  if (line + 1 >= geometry_.Lines().LineCount()) geometry_.FinishCount();
  return line + 1 < geometry_.Lines().LineCount() ? TextPosition{line + 1, 0} : cursor_;
}

bool TextView::HandleNavigationKey(const QKeyEvent& key) {
  const bool shift = key.modifiers() & Qt::ShiftModifier;
  const bool control = key.modifiers() & Qt::ControlModifier;
  const int page = std::max(1, geometry_.VisibleRows() - 1);
  switch (key.key()) {
    case Qt::Key_Left:
      MoveCursor({PreviousPlace()}, shift);
      return true;
    case Qt::Key_Right:
      MoveCursor({NextPlace()}, shift);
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
        MoveCursor({home ? TextPosition{} : geometry_.End()}, shift);
      } else {
        const TextRows& rows = geometry_.Rows();
        const int64_t row = CursorRow();
        const int64_t line = rows.LineOfRow(row);
        MoveCursor(home ? Place{{line, rows.RowStart(row)}}
                        : Place{{line, rows.RowEnd(row)}, !rows.IsLastRowOfLine(row)},
                   shift);
      }
      return true;
    }
    default:
      return false;
  }
}

void TextView::SelectWordAt(const QPoint& point) {
  const TextRows& rows = geometry_.Rows();
  const TextPosition at = PlaceAt(point).position;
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
  const TextPosition word_end{at.line,
                              from + ByteColumn(bytes, static_cast<std::size_t>(end), code_page)};
  MoveCursor({word_end}, true);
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

void TextView::PaintRow(QPainter& painter, int64_t row, qreal y) const {
  const TextRows& rows = geometry_.Rows();
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QPalette& colours = palette();
  QTextLayout& layout = LayoutOf(row);
  const QTextLine text_line = layout.lineAt(0);
  const QPointF origin(kSideMargin, y);
  const int64_t line = rows.LineOfRow(row);
  const TextPosition start{line, rows.RowStart(row)};
  const TextPosition end{line, rows.RowEnd(row)};
  const TextPosition selection_start = SelectionStart();
  const TextPosition selection_end = SelectionEnd();
  QList<QTextLayout::FormatRange> ranges;
  if (selection_start < selection_end && selection_start <= end && selection_end > start) {
    QTextLayout::FormatRange selected;
    selected.format.setBackground(colours.brush(group, QPalette::Highlight));
    selected.format.setForeground(colours.brush(group, QPalette::HighlightedText));
    const int from = ColumnInRow(row, std::max(selection_start, start));
    selected.start = from;
    selected.length = ColumnInRow(row, std::min(selection_end, end)) - from;
    ranges.append(selected);
    if (selection_end > end && rows.IsLastRowOfLine(row)) {  // the line break is selected too
      const int space = QFontMetrics(font()).horizontalAdvance(QLatin1Char(' '));
      painter.fillRect(QRectF(origin.x() + text_line.naturalTextWidth(), origin.y(), space,
                              geometry_.RowHeight()),
                       selected.format.background());
    }
  }
  layout.draw(&painter, origin, ranges);
  if (caret_shown_ && row == CursorRow()) {
    painter.fillRect(QRectF(origin.x() + text_line.cursorToX(ColumnInRow(row, cursor_)), origin.y(),
                            1, geometry_.RowHeight()),
                     colours.brush(group, QPalette::Text));
  }
}

void TextView::paintEvent(QPaintEvent*) {
  Guarded([&] {
    if (layouts_.size() > kMaxCachedLayouts) layouts_.clear();
    QPainter painter(viewport());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(palette().color(group, QPalette::Text));
    const int height = viewport()->height();
    for (int64_t row = geometry_.TopRow(); row < geometry_.Rows().RowCount(); ++row) {
      const qreal y = geometry_.RowY(row);
      if (y >= height) break;
      PaintRow(painter, row, y);
    }
    // Lines read for the first time may have wrapped, or shown more of a text still counted.
    if (verticalScrollBar()->maximum() != geometry_.ScrollMaximum() ||
        verticalScrollBar()->value() != geometry_.ScrollValue()) {
      SyncScrollBar();
    }
  });
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateGeometry();
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateGeometry();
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
    copy->setEnabled(HasSelection() && !clipboard_->Writing());
    menu.addSeparator();
    QAction* all = menu.addAction(QStringLiteral("Select All"), [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(geometry_.Lines().LineCount() > 1 || !geometry_.Lines().Line(0).empty());
    if (!extra_actions_.isEmpty()) {
      menu.addSeparator();
      menu.addActions(extra_actions_);
    }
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
  if (event->timerId() == count_timer_.timerId()) {
    Guarded([this] { CountLines(); });
    return;
  }
  if (event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  caret_shown_ = !caret_shown_;
  // Only the caret's row changes.
  const int64_t row = CursorRow();
  const int64_t top = geometry_.TopRow();
  if (row >= top && row < top + geometry_.VisibleRows() + 1) {
    const int y = static_cast<int>(geometry_.RowY(row));
    viewport()->update(0, y, viewport()->width(), geometry_.RowHeight());
  }
}

}  // namespace vantory
