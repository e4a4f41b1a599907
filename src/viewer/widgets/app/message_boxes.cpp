// Every message box of the program goes through here, so tests can observe them.
#include "app/message_boxes.h"

#include <QPushButton>
#include <utility>

namespace vantory {
namespace {

MessageBoxes::Recorder& CurrentRecorder() {
  static MessageBoxes::Recorder recorder;
  return recorder;
}

bool& NextExtraAnswer() {
  static bool pressed = false;
  return pressed;
}

bool& NextQuestionAnswer() {
  static bool yes = false;
  return yes;
}

}  // namespace

std::unique_ptr<QMessageBox> MessageBoxes::Make(QWidget* parent, const Box& box) {
  const auto icon = box.icon == Icon::kWarning ? QMessageBox::Warning : QMessageBox::Critical;
  auto message_box =
      std::make_unique<QMessageBox>(icon, box.caption, box.text, QMessageBox::Ok, parent);
  message_box->setDefaultButton(QMessageBox::Ok);
  message_box->setEscapeButton(QMessageBox::Ok);
  if (!box.details.isEmpty()) message_box->setInformativeText(box.details);
  if (!box.extra_button.isEmpty())
    message_box->addButton(box.extra_button, QMessageBox::ActionRole);
  return message_box;
}

bool MessageBoxes::Show(QWidget* parent, const Box& box) {
  if (const Recorder& recorder = CurrentRecorder()) {
    recorder(box);
    const bool pressed = !box.extra_button.isEmpty() && NextExtraAnswer();
    if (!box.extra_button.isEmpty()) NextExtraAnswer() = false;
    return pressed;
  }
  const std::unique_ptr<QMessageBox> message_box = Make(parent, box);
  message_box->exec();
  QAbstractButton* clicked = message_box->clickedButton();
  return clicked != nullptr && message_box->buttonRole(clicked) == QMessageBox::ActionRole;
}

bool MessageBoxes::Ask(QWidget* parent, const Box& box) {
  if (const Recorder& recorder = CurrentRecorder()) {
    recorder(box);
    return std::exchange(NextQuestionAnswer(), false);
  }
  QMessageBox question(QMessageBox::Question, box.caption, box.text,
                       QMessageBox::Yes | QMessageBox::No, parent);
  question.setDefaultButton(QMessageBox::No);
  question.setEscapeButton(QMessageBox::No);
  if (!box.details.isEmpty()) question.setInformativeText(box.details);
  return question.exec() == QMessageBox::Yes;
}

void MessageBoxes::SetNextQuestionAnswer(bool yes) { NextQuestionAnswer() = yes; }

void MessageBoxes::SetRecorder(Recorder recorder) { CurrentRecorder() = std::move(recorder); }

void MessageBoxes::SetNextExtraAnswer(bool pressed) { NextExtraAnswer() = pressed; }

bool ShowInvalidJsonWarning(QWidget* parent, const QString& details, bool offer_source) {
  return MessageBoxes::Show(parent, {MessageBoxes::Icon::kWarning, QStringLiteral("Warning"),
                                     QStringLiteral("Invalid JSON object"), details,
                                     offer_source ? kShowInSourceCaption : QString()});
}

}  // namespace vantory
