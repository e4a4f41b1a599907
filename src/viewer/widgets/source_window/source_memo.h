// The source window's memo: a plain text editor whose window sees every pasted
// or dropped text first, so that a text too large to edit is never inserted.
#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace vantory {

class SourceMemo final : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Answers true when it took the data itself, and the memo inserts nothing.
  using InsertHandler = std::function<bool(const QMimeData&)>;

  explicit SourceMemo(QWidget* parent = nullptr);
  void SetInsertHandler(InsertHandler handler) { insert_handler_ = std::move(handler); }

 protected:
  // Text offered only as UTF-8 bytes is text too.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  // Paste from the keys or the context menu, and a drop, all come through here.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  InsertHandler insert_handler_;
};

}  // namespace vantory
