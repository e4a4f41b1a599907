// Keeps the source window's memo usable with very large texts.
#include "source_window/memo_limits.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "text_pane/long_lines.h"

namespace vantory {

MemoLimits::MemoLimits(QPlainTextEdit& memo) : QObject(&memo), memo_(memo) {
  QTextDocument* document = memo.document();
  QTextOption option = document->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  document->setDefaultTextOption(option);
  connect(document, &QTextDocument::contentsChange, this,
          [this](int, int removed, int added) { RecordEdit(removed, added); });
  // The caret blinks from the memo's text control, a child object of its own.
  for (QObject* child : memo.children()) {
    if (child->inherits("QWidgetTextControl")) text_control_ = child;
  }
  if (text_control_) text_control_->installEventFilter(this);
}

void MemoLimits::ReplaceAll(const QString& text, QAbstractUndoItem* extra_step) {
  // Switched before a long line goes in and after one has gone, so that no
  // long line is ever laid out word by word.
  const bool long_lines = HasLineLongerThan(text);
  if (long_lines) WrapAnywhere(true);
  QTextCursor cursor(memo_.document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  if (text.isEmpty()) {
    cursor.removeSelectedText();
  } else {
    cursor.insertText(text);
  }
  if (extra_step != nullptr) memo_.document()->appendUndoItem(extra_step);
  cursor.endEditBlock();
  memo_.setTextCursor(cursor);
  if (!long_lines) WrapAnywhere(false);
}

void MemoLimits::PrepareInsert(QStringView text) {
  if (HasLineLongerThan(text)) WrapAnywhere(true);
}

void MemoLimits::WrapAnywhere(bool anywhere) {
  const QTextOption::WrapMode mode =
      anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (memo_.wordWrapMode() != mode) memo_.setWordWrapMode(mode);
}

bool MemoLimits::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_control_ && event->type() == QEvent::Timer && CaretOnLongLine()) {
    return true;  // the caret stays as it is rather than measure the line again
  }
  return QObject::eventFilter(watched, event);
}

void MemoLimits::RecordEdit(int removed, int added) {
  if (!undo_budget_.Record(removed, added)) return;
  // Dropped once the edit is complete, never in the middle of recording it.
  QMetaObject::invokeMethod(
      this, [this] { memo_.document()->clearUndoRedoStacks(); }, Qt::QueuedConnection);
}

bool MemoLimits::CaretOnLongLine() const {
  return memo_.textCursor().block().length() > kLongLineChars;
}

}  // namespace vantory
