// A busy bar and a Cancel button for a copy written in the background, shown
// while its writer works and hidden when it ends or is cancelled.
#pragma once

#include <QWidget>

class QProgressBar;
class QToolButton;

namespace vantory {

class ClipboardWriter;

class CopyProgress final : public QWidget {
  Q_OBJECT

 public:
  CopyProgress(ClipboardWriter& writer, QWidget* parent = nullptr);

  QProgressBar& Bar() const noexcept { return *bar_; }
  QToolButton& CancelButton() const noexcept { return *cancel_; }

 private:
  QProgressBar* bar_;
  QToolButton* cancel_;
};

}  // namespace vantory
