// No exception may leave a Qt slot or event handler.
#include "widgets/error_guard.h"

#include <QApplication>
#include <QtGlobal>

#include "logic/app_identity.h"
#include "logic/error_text.h"
#include "widgets/message_boxes.h"

namespace vantory {

void ShowErrorBox(const std::exception_ptr& error) noexcept {
  try {
    MessageBoxes::Show(QApplication::activeWindow(),
                       {MessageBoxes::Icon::kError, ApplicationTitle(), ErrorBoxText(error)});
  } catch (...) {
    // Not even the box could be shown (memory is gone): the program still carries on.
    qCritical("Vantory: an error could not be shown");
  }
}

}  // namespace vantory
