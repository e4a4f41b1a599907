// Syntax colours for the blocks of the source memo in sight.
#include "source_window/memo_colours.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <string>

#include "app/error_guard.h"
#include "colour/line_colours.h"
#include "colour/syntax_palette.h"

namespace vantory {
namespace {

// What a block was last coloured with.
struct BlockColours final : QTextBlockUserData {
  int revision = -1;
  LineState start = LineState::kPlain;
  const SyntaxPalette* palette = nullptr;
};

// The block's text, one byte a UTF-16 unit so that offsets stay columns: the
// colours hang on ASCII alone, and any other character reads as a letter.
std::string ColumnBytes(const QString& text, int length) {
  std::string bytes(static_cast<std::size_t>(length), 'a');
  for (int i = 0; i < length; ++i) {
    const char16_t unit = text[i].unicode();
    if (unit < 0x80) bytes[static_cast<std::size_t>(i)] = static_cast<char>(unit);
  }
  return bytes;
}

std::string BlockBytes(const QTextBlock& block) {
  const QString text = block.text();
  return ColumnBytes(text,
                     std::min<int>(static_cast<int>(text.size()), MemoColours::kMaxBlockChars));
}

}  // namespace

MemoColours::MemoColours(QPlainTextEdit& memo) : QObject(&memo), memo_(memo) {
  memo_.viewport()->installEventFilter(this);
  connect(memo_.document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int) { TextChanged(position); });
}

void MemoColours::TextChanged(int position) {
  if (colouring_) return;  // new formats, not new text
  const int block = memo_.document()->findBlock(position).blockNumber();
  states_known_below_ = std::min(states_known_below_, std::max(0, block));
}

bool MemoColours::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_.viewport() && event->type() == QEvent::Paint)
    Guarded([this] { ColourInSight(); });
  return QObject::eventFilter(watched, event);
}

LineState MemoColours::StartState(const QTextBlock& block) {
  const int number = block.blockNumber();
  if (number <= 0) return LineState::kPlain;
  QTextDocument& document = *memo_.document();
  if (states_known_below_ < number) {
    QTextBlock at = document.findBlockByNumber(states_known_below_);
    LineState state = states_known_below_ == 0 ? LineState::kPlain
                                               : static_cast<LineState>(at.previous().userState());
    for (; at.isValid() && at.blockNumber() < number; at = at.next()) {
      state = EndState(BlockBytes(at), state, SyntaxDialect::kLenient);
      at.setUserState(static_cast<int>(state));
    }
    states_known_below_ = number;
  }
  return static_cast<LineState>(block.previous().userState());
}

void MemoColours::ColourBlock(QTextBlock block, LineState start) {
  const SyntaxPalette& palette = SyntaxPalette::For(memo_.palette());
  auto* done = static_cast<BlockColours*>(block.userData());
  if (done != nullptr && done->revision == block.revision() && done->start == start &&
      done->palette == &palette)
    return;
  const ColouredLine coloured = ColourLine(BlockBytes(block), start, SyntaxDialect::kLenient);
  QList<QTextLayout::FormatRange> formats;
  formats.reserve(static_cast<qsizetype>(coloured.spans.size()));
  for (const SyntaxSpan& span : coloured.spans) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(span.start);
    range.length = static_cast<int>(span.length);
    range.format.setForeground(palette.ForKind(span.kind));
    formats.append(range);
  }
  block.layout()->setFormats(formats);
  if (done == nullptr) {
    done = new BlockColours;
    block.setUserData(done);  // the block owns it
  }
  done->revision = block.revision();
  done->start = start;
  done->palette = &palette;
}

void MemoColours::ColourInSight() {
  const QScopedValueRollback colouring(colouring_, true);
  const QTextBlock first = memo_.cursorForPosition(QPoint(0, 0)).block();
  const QTextBlock last =
      memo_.cursorForPosition(QPoint(memo_.viewport()->width(), memo_.viewport()->height()))
          .block();
  LineState state = StartState(first);
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    ColourBlock(block, state);
    if (block.blockNumber() >= last.blockNumber()) break;
    state = EndState(BlockBytes(block), state, SyntaxDialect::kLenient);
    block.setUserState(static_cast<int>(state));
    states_known_below_ = std::max(states_known_below_, block.blockNumber() + 1);
  }
}

}  // namespace vantory
