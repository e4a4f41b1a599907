// Every message box of the program goes through here, so tests can observe them.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace vantory {

class MessageBoxes {
 public:
  enum class Icon { kWarning, kError };
  struct Box {
    Icon icon;
    QString caption;
    QString text;
  };
  using Recorder = std::function<void(const Box&)>;

  // A box with one "OK" button that is both its default and its escape button.
  static std::unique_ptr<QMessageBox> Make(QWidget* parent, const Box& box);
  // Shows the box modally, or hands it to the recorder when one is set.
  static void Show(QWidget* parent, const Box& box);

  // Tests: boxes go to recorder instead of the screen; an empty one restores the screen.
  static void SetRecorder(Recorder recorder);
};

// The syntax-error warning of a load or of "Format".
void ShowInvalidJsonWarning(QWidget* parent);

}  // namespace vantory
