// Every message box of the program goes through here, so tests can observe them.
#include "widgets/message_boxes.h"

#include <QPushButton>
#include <utility>

namespace vantory {
namespace {

MessageBoxes::Recorder& CurrentRecorder() {
  static MessageBoxes::Recorder recorder;
  return recorder;
}

}  // namespace

std::unique_ptr<QMessageBox> MessageBoxes::Make(QWidget* parent, const Box& box) {
  const auto icon = box.icon == Icon::kWarning ? QMessageBox::Warning : QMessageBox::Critical;
  auto message_box =
      std::make_unique<QMessageBox>(icon, box.caption, box.text, QMessageBox::Ok, parent);
  message_box->setDefaultButton(QMessageBox::Ok);
  message_box->setEscapeButton(QMessageBox::Ok);
  return message_box;
}

void MessageBoxes::Show(QWidget* parent, const Box& box) {
  if (const Recorder& recorder = CurrentRecorder()) {
    recorder(box);
    return;
  }
  Make(parent, box)->exec();
}

void MessageBoxes::SetRecorder(Recorder recorder) { CurrentRecorder() = std::move(recorder); }

void ShowInvalidJsonWarning(QWidget* parent) {
  MessageBoxes::Show(parent, {MessageBoxes::Icon::kWarning, QStringLiteral("Warning"),
                              QStringLiteral("Invalid JSON object")});
}

}  // namespace vantory
