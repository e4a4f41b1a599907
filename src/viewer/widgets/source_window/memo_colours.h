// Syntax colours for the source window's memo, given to the blocks in sight
// just before they are painted: a text of many megabytes costs no more than
// the screen it shows, plus one quick scan for the comments and strings that
// run over from the lines above.
#pragma once

#include <QObject>
#include <QTextBlock>
#include <vector>

#include "colour/syntax_spans.h"

class QPlainTextEdit;

namespace vantory {

class MemoColours final : public QObject {
  Q_OBJECT

 public:
  // Colours memo's text for as long as memo lives; memo owns this.
  explicit MemoColours(QPlainTextEdit& memo);

  // A block longer than this is coloured up to here: more would take long to lay out.
  static constexpr int kMaxBlockChars = 64 * 1024;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ColourInSight();
  // Colours block when its text, its start state or the palette changed since.
  void ColourBlock(QTextBlock block, LineState start);
  LineState StartState(const QTextBlock& block);
  // Learns the end states of the blocks up to count.
  void LearnEnds(int count);
  void TextChanged(int position);

  QPlainTextEdit& memo_;
  QObject* viewport_;  // compared only, never used: it may be going
  // The state each block ends in, for the first blocks.
  std::vector<LineState> ends_;
  bool colouring_ = false;
};

}  // namespace vantory
