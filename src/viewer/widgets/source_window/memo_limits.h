// Keeps the source window's memo usable with very large texts:
// - a text with a very long line is wrapped anywhere, not at words, so that
//   pasting it takes a moment instead of minutes;
// - the caret stops blinking on a very long line, where every blink would
//   measure the whole line again and keep a processor busy while idle;
// - the undo history is bounded, so a pasted document of many megabytes is not
//   kept alive by it after the memo has been emptied;
// - JSON lines are laid out left to right whatever script their keys are in.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringView>

#include "source/undo_budget.h"

class QAbstractUndoItem;
class QPlainTextEdit;

namespace vantory {

class MemoLimits final : public QObject {
  Q_OBJECT

 public:
  // Watches memo, which owns this object.
  explicit MemoLimits(QPlainTextEdit& memo);

  // Replaces the whole memo text as one step that Undo takes back, wrapping a
  // text with a very long line anywhere. The step also holds extra_step, if
  // given, which the memo's document then owns.
  void ReplaceAll(const QString& text, QAbstractUndoItem* extra_step = nullptr);
  // Before text is pasted or dropped at the caret.
  void PrepareInsert(QStringView text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WrapAnywhere(bool anywhere);
  void RecordEdit(int removed, int added);
  bool CaretOnLongLine() const;

  QPlainTextEdit& memo_;
  QPointer<QObject> text_control_;
  UndoBudget undo_budget_;
};

}  // namespace vantory
