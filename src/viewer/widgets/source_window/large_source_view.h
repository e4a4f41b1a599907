// The source window's view of a text too large to edit: the text read-only, as
// the library's bytes, under a one-line note that says why it cannot be edited.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <string>

class QLabel;

namespace vantory {

class TextLines;
class TextView;

class LargeSourceView final : public QWidget {
  Q_OBJECT

 public:
  explicit LargeSourceView(QWidget* parent = nullptr);

  // Shows text (bytes in the active code page) from its top.
  void SetText(std::string text);
  // The same for a text whose lines are indexed already.
  void SetLines(std::shared_ptr<const TextLines> lines);
  const std::string& Text() const noexcept;
  // The text shared, for work on another thread; nullptr when none was set.
  std::shared_ptr<const std::string> SharedText() const;
  // The text with its lines, shared rather than copied; never nullptr.
  std::shared_ptr<const TextLines> SharedLines() const;
  void Clear();
  // Scrolls to the line of the byte at offset and puts the cursor on it, the
  // rest of that line selected.
  void MarkFault(std::size_t offset);

  QPointer<QLabel> Note;
  QPointer<TextView> View;

 signals:
  // Ctrl+Z, or Undo from the context menu.
  void UndoRequested();
};

// The note above a large text of size bytes.
QString LargeTextNote(std::size_t size);

}  // namespace vantory
