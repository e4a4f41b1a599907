// No exception may leave a Qt slot or event handler.
#include "app/error_guard.h"

#include <QApplication>
#include <QtGlobal>

#include "app/message_boxes.h"
#include "window/app_identity.h"
#include "window/error_text.h"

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
