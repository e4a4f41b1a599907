// The source window's memo, which lets its window take a pasted or dropped text first.
#include "source_window/source_memo.h"

#include "app/error_guard.h"
#include "load/mime_text.h"

namespace vantory {

SourceMemo::SourceMemo(QWidget* parent) : QPlainTextEdit(parent) {}

bool SourceMemo::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && HasMimeText(*source);
}

void SourceMemo::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr) return;
  // A handler that failed has shown why; the text is not inserted after all.
  bool taken = true;
  Guarded([&] { taken = insert_handler_ && insert_handler_(*source); });
  if (!taken) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace vantory
