// Syntax colours for the blocks of the source memo in sight.
#include "source_window/memo_colours.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <string>
#include <string_view>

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
// colours hang on ASCII alone, and any other character reads as a letter
// (but a paragraph separator, between blocks, as a line break).
std::string ColumnBytes(const QString& text, int length) {
  std::string bytes(static_cast<std::size_t>(length), 'a');
  for (int i = 0; i < length; ++i) {
    const char16_t unit = text[i].unicode();
    if (unit < 0x80) bytes[static_cast<std::size_t>(i)] = static_cast<char>(unit);
    if (unit == QChar::ParagraphSeparator) bytes[static_cast<std::size_t>(i)] = '\n';
  }
  return bytes;
}

std::string BlockBytes(const QTextBlock& block) {
  const QString text = block.text();
  return ColumnBytes(text,
                     std::min<int>(static_cast<int>(text.size()), MemoColours::kMaxBlockChars));
}

}  // namespace

MemoColours::MemoColours(QPlainTextEdit& memo)
    : QObject(&memo), memo_(memo), viewport_(memo.viewport()) {
  viewport_->installEventFilter(this);
  connect(memo_.document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int) { TextChanged(position); });
}

void MemoColours::TextChanged(int position) {
  if (colouring_) return;  // new formats, not new text
  const int block = std::max(0, memo_.document()->findBlock(position).blockNumber());
  // The blocks from the changed one on may end otherwise now.
  if (static_cast<int>(ends_.size()) > block) ends_.resize(static_cast<std::size_t>(block));
}

bool MemoColours::eventFilter(QObject* watched, QEvent* event) {
  // The memo is not asked for its viewport here: this filter still sees the
  // viewport's last events while the memo is being destroyed.
  if (event->type() == QEvent::Paint && watched == viewport_) Guarded([this] { ColourInSight(); });
  return QObject::eventFilter(watched, event);
}

LineState MemoColours::StartState(const QTextBlock& block) {
  const int number = block.blockNumber();
  if (number <= 0) return LineState::kPlain;
  if (static_cast<int>(ends_.size()) < number) LearnEnds(number);
  return ends_[static_cast<std::size_t>(number - 1)];
}

void MemoColours::LearnEnds(int count) {
  QTextDocument& document = *memo_.document();
  LineState state = ends_.empty() ? LineState::kPlain : ends_.back();
  const QTextBlock from = document.findBlockByNumber(static_cast<int>(ends_.size()));
  const QTextBlock to = document.findBlockByNumber(count - 1);
  // The blocks' text in one piece: far quicker than block by block, or than a
  // cursor's selection.
  const QString text = document.toPlainText().mid(
      from.position(), to.position() + to.length() - 1 - from.position());
  const std::string bytes = ColumnBytes(text, static_cast<int>(text.size()));
  std::string_view rest = bytes;
  while (static_cast<int>(ends_.size()) < count) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line =
        rest.substr(0, std::min<std::size_t>(end, MemoColours::kMaxBlockChars));
    state = EndState(line, state, SyntaxDialect::kLenient);
    ends_.push_back(state);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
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
    if (static_cast<int>(ends_.size()) == block.blockNumber()) ends_.push_back(state);
  }
}

}  // namespace vantory
