// The megabytes a background save has written and a Cancel button, in the
// status bar while a save takes longer than a moment.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace vantory {

class BackgroundSave;

class SaveProgress final : public QWidget {
  Q_OBJECT

 public:
  explicit SaveProgress(QWidget* parent = nullptr);

  // Follows save until it finishes; Cancel cancels it.
  void Follow(BackgroundSave& save);

  QProgressBar& Bar() const noexcept { return *bar_; }
  QLabel& Written() const noexcept { return *written_; }
  QToolButton& CancelButton() const noexcept { return *cancel_; }

 private:
  void Update();

  QLabel* written_;
  QProgressBar* bar_;
  QToolButton* cancel_;
  QTimer tick_;
  QPointer<BackgroundSave> save_;
};

}  // namespace vantory
