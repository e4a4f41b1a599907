// The read-only text pane: a text of any size kept as the library's bytes.
#include "views/text_view.h"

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
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "app/error_guard.h"
#include "colour/syntax_palette.h"
#include "copy/clipboard_bytes.h"
#include "text/text_conversion.h"
#include "text_pane/shared_text_lines.h"
#include "text_pane/text_lines.h"
#include "text_pane/text_range.h"

namespace vantory {
namespace {

constexpr int kSideMargin = TextPaneGeometry::kSideMargin;
// The line count done at once when a text is shown, in values of the
// document: a small node's whole count, a few milliseconds.
constexpr int64_t kFirstCountWork = 20'000;
// Then, between events: slices of values, for about kCountSliceMs at a time.
constexpr int64_t kCountSliceWork = 5'000;
constexpr qint64 kCountSliceMs = 12;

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
  UpdateColours();
  UpdateGeometry();
  FollowClipboard();
}

TextView::~TextView() = default;

void TextView::SetText(std::string text) {
  SetText(std::make_shared<const TextLines>(std::move(text)));
}

void TextView::SetText(std::shared_ptr<const TextLines> lines) {
  layouts_.ForgetText();
  geometry_.SetSource(std::make_unique<SharedTextLines>(lines));
  copy_source_ = [lines] { return std::make_unique<SharedTextLines>(lines); };
  ShowNewText();
}

void TextView::SetLines(std::unique_ptr<LineSource> lines, CopySource copy_source,
                        WholeTextBytes whole_bytes) {
  layouts_.ForgetText();
  geometry_.SetSource(std::move(lines));
  copy_source_ = std::move(copy_source);
  geometry_.CountSome(kFirstCountWork);
  ShowNewText();
  whole_bytes_ = std::move(whole_bytes);
}

void TextView::ShowNewText() {
  ++text_generation_;
  whole_bytes_ = {};
  end_after_count_.reset();
  caret_.Reset();
  count_waits_ = false;
  if (geometry_.Lines().CountKnown()) {
    count_timer_.stop();
  } else {
    count_timer_.start(0, this);
  }
  SyncScrollBar();
  viewport()->update();
}

void TextView::CountLines() {
  // A large copy is written on another thread: on a machine of few cores the
  // count would slow it down, and the user waits for the copy, not the count.
  if (clipboard_->Writing()) {
    count_timer_.stop();
    count_waits_ = true;
    return;
  }
  QElapsedTimer slice;
  slice.start();
  while (!geometry_.CountSome(kCountSliceWork)) {
    if (slice.elapsed() >= kCountSliceMs) {
      // The lines counted so far are in reach of the scroll bar.
      if (verticalScrollBar()->maximum() != geometry_.ScrollMaximum()) SyncScrollBar();
      return;
    }
  }
  count_timer_.stop();
  SyncScrollBar();
  viewport()->update();
  if (end_after_count_) {
    const bool keep_anchor = *end_after_count_;
    end_after_count_.reset();
    MoveCursor(caret_.TextEnd(), keep_anchor);
  }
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
  caret_.Select(anchor, cursor);
  ShowCaret();
}

void TextView::MarkLines(int64_t first, int64_t count) {
  if (!caret_.MarkLines(first, count)) return;
  SetTop(geometry_.Rows().FirstRowOf(first));
  viewport()->update();
}

void TextView::SetLineMarks(LineMarks marks, QColor background) {
  line_marks_ = std::move(marks);
  line_mark_background_ = background;
  viewport()->update();
}

void TextView::SelectAll() {
  caret_.SelectAll();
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
        true, SelectionBytesAtLeast());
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

qint64 TextView::SelectionBytesAtLeast() const {
  if (!whole_bytes_) return 0;
  const PaneLines& lines = geometry_.Lines();
  if (!lines.CountKnown()) return 0;
  const int64_t last = lines.LineCount() - 1;
  const TextPosition from = SelectionStart();
  const TextPosition to = SelectionEnd();
  const bool all =
      from.line == 0 && from.byte == 0 && to.line == last && to.byte == lines.Line(last).size();
  return all ? whole_bytes_() : 0;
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
  FollowClipboard();
}

void TextView::FollowClipboard() {
  disconnect(clipboard_done_);
  clipboard_done_ = connect(clipboard_, &ClipboardWriter::Done, this, &TextView::ResumeCount);
}

void TextView::ResumeCount() {
  if (!count_waits_) return;
  count_waits_ = false;
  count_timer_.start(0, this);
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

void TextView::SetSyntaxDialect(SyntaxDialect dialect) {
  dialect_ = dialect;
  UpdateColours();
}

void TextView::SetWrap(bool wrap) {
  if (wrap == Wraps()) return;
  geometry_.SetWrap(wrap);
  layouts_.Forget();
  setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  horizontalScrollBar()->setValue(0);
  SyncScrollBar();
  viewport()->update();
}

void TextView::UpdateColours() {
  layouts_.SetColours(&SyntaxPalette::For(palette()), dialect_);
  viewport()->update();
}

// ---- layout and scrolling --------------------------------------------------

int TextView::LeftOffset() const { return Wraps() ? 0 : horizontalScrollBar()->value(); }

void TextView::SyncSideScrollBar(qreal widest_row) {
  if (Wraps()) return;
  QScrollBar* bar = horizontalScrollBar();
  const int width = viewport()->width() - 2 * kSideMargin;
  // The widest row seen stays reachable while it is in sight.
  const int maximum = std::max(0, static_cast<int>(std::ceil(widest_row)) + 1 - width);
  if (bar->maximum() == maximum && bar->pageStep() == width) return;
  bar->setRange(0, std::max(maximum, bar->value()));
  bar->setPageStep(std::max(1, width));
  bar->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth() * 4));
}

void TextView::EnsureCursorVisibleSideways() {
  if (Wraps()) return;
  const int64_t row = caret_.CursorRow();
  const QTextLayout& layout = layouts_.Of(row);
  const qreal x = layout.lineAt(0).cursorToX(caret_.ColumnInRow(row, caret_.Cursor()));
  QScrollBar* bar = horizontalScrollBar();
  const int width = viewport()->width() - 2 * kSideMargin;
  if (x < bar->value()) {
    bar->setValue(static_cast<int>(x));
  } else if (x > bar->value() + width - 2) {
    bar->setMaximum(std::max(bar->maximum(), static_cast<int>(x) - width + 2));
    bar->setValue(static_cast<int>(x) - width + 2);
  }
}

void TextView::UpdateGeometry() {
  layouts_.SetFont(font());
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

void TextView::scrollContentsBy(int dx, int dy) {
  if (dx != 0) viewport()->update();
  if (syncing_scroll_bar_ || (dx != 0 && dy == 0)) return;
  geometry_.ScrollTo(verticalScrollBar()->value());
  viewport()->update();
}

// ---- cursor ----------------------------------------------------------------

CaretPlace TextView::PlaceAt(const QPoint& point) const {
  return caret_.PlaceAt(geometry_.RowAtY(point.y()), point.x() - kSideMargin + LeftOffset());
}

void TextView::EnsureCursorVisible() {
  const int64_t before = geometry_.TopRow();
  geometry_.EnsureVisible(caret_.CursorRow());
  if (geometry_.TopRow() != before) SyncScrollBar();
}

void TextView::MoveCursor(CaretPlace place, bool keep_anchor) {
  caret_.MoveTo(place, keep_anchor);
  ShowCaret();
  emit CursorMoved();
}

void TextView::ShowCaret() {
  EnsureCursorVisible();
  EnsureCursorVisibleSideways();
  RestartBlink();
  viewport()->update();
}

bool TextView::HandleNavigationKey(const QKeyEvent& key) {
  const bool shift = key.modifiers() & Qt::ShiftModifier;
  const bool control = key.modifiers() & Qt::ControlModifier;
  const int page = std::max(1, geometry_.VisibleRows() - 1);
  switch (key.key()) {
    case Qt::Key_Left:
      MoveCursor(caret_.Previous(), shift);
      return true;
    case Qt::Key_Right:
      MoveCursor(caret_.Next(), shift);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (control) {
        ScrollRows(key.key() == Qt::Key_Up ? -1 : 1);
      } else {
        MoveCursor(caret_.Vertical(key.key() == Qt::Key_Up ? -1 : 1), shift);
      }
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      const int rows = key.key() == Qt::Key_PageUp ? -page : page;
      ScrollRows(rows);
      MoveCursor(caret_.Vertical(rows), shift);
      return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
      const bool home = key.key() == Qt::Key_Home;
      if (control && !home && !geometry_.Lines().CountKnown()) {
        // The end is known once the count between events is done: the caret goes there then.
        end_after_count_ = shift;
      } else if (control) {
        MoveCursor(home ? caret_.TextStart() : caret_.TextEnd(), shift);
      } else {
        MoveCursor(home ? caret_.RowStart() : caret_.RowEnd(), shift);
      }
      return true;
    }
    default:
      return false;
  }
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
  QTextLayout& layout = layouts_.Of(row);
  const QTextLine text_line = layout.lineAt(0);
  const QPointF origin(kSideMargin - LeftOffset(), y);
  const int64_t line = rows.LineOfRow(row);
  const TextPosition start{line, rows.RowStart(row)};
  const TextPosition end{line, rows.RowEnd(row)};
  const TextPosition selection_start = SelectionStart();
  const TextPosition selection_end = SelectionEnd();
  if (LineMarked(line)) {
    painter.fillRect(QRectF(0, y, viewport()->width(), geometry_.RowHeight()),
                     line_mark_background_);
  }
  QList<QTextLayout::FormatRange> ranges;
  if (selection_start < selection_end && selection_start <= end && selection_end > start) {
    QTextLayout::FormatRange selected;
    selected.format.setBackground(colours.brush(group, QPalette::Highlight));
    selected.format.setForeground(colours.brush(group, QPalette::HighlightedText));
    const int from = caret_.ColumnInRow(row, std::max(selection_start, start));
    selected.start = from;
    selected.length = caret_.ColumnInRow(row, std::min(selection_end, end)) - from;
    ranges.append(selected);
    if (selection_end > end && rows.IsLastRowOfLine(row)) {  // the line break is selected too
      const int space = QFontMetrics(font()).horizontalAdvance(QLatin1Char(' '));
      painter.fillRect(QRectF(origin.x() + text_line.naturalTextWidth(), origin.y(), space,
                              geometry_.RowHeight()),
                       selected.format.background());
    }
  }
  layout.draw(&painter, origin, ranges);
  if (caret_shown_ && row == caret_.CursorRow()) {
    const int column = caret_.ColumnInRow(row, caret_.Cursor());
    painter.fillRect(
        QRectF(origin.x() + text_line.cursorToX(column), origin.y(), 1, geometry_.RowHeight()),
        colours.brush(group, QPalette::Text));
  }
}

void TextView::paintEvent(QPaintEvent*) {
  Guarded([&] {
    layouts_.Trim();
    QPainter painter(viewport());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(palette().color(group, QPalette::Text));
    const int height = viewport()->height();
    qreal widest_row = 0;
    for (int64_t row = geometry_.TopRow(); row < geometry_.Rows().RowCount(); ++row) {
      const qreal y = geometry_.RowY(row);
      if (y >= height) break;
      PaintRow(painter, row, y);
      if (!Wraps())
        widest_row = std::max(widest_row, layouts_.Of(row).lineAt(0).naturalTextWidth());
    }
    SyncSideScrollBar(widest_row);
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
  if (event->type() == QEvent::PaletteChange) UpdateColours();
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
      if (!vertical) caret_.ForgetGoal();
      const std::optional<bool> end_waiting = std::exchange(end_after_count_, std::nullopt);
      if (!HandleNavigationKey(*event)) {
        end_after_count_ = end_waiting;  // a key that moves nothing leaves it waiting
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
    caret_.ForgetGoal();
    end_after_count_.reset();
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
    if (event->button() != Qt::LeftButton) return;
    caret_.SelectWordAt(PlaceAt(event->position().toPoint()).position);
    ShowCaret();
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
  const int64_t row = caret_.CursorRow();
  const int64_t top = geometry_.TopRow();
  if (row >= top && row < top + geometry_.VisibleRows() + 1) {
    const int y = static_cast<int>(geometry_.RowY(row));
    viewport()->update(0, y, viewport()->width(), geometry_.RowHeight());
  }
}

}  // namespace vantory
