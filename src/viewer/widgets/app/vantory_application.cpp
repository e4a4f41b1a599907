// The application object: title, icons, and the last line of defence against exceptions.
#include "app/vantory_application.h"

#include <QIcon>

#include "app/error_guard.h"
#include "window/app_identity.h"

namespace vantory {

VantoryApplication::VantoryApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Only the name, not a display name: Qt would append that to every window caption.
  setApplicationName(ApplicationTitle());
  setOrganizationName(ApplicationTitle());  // where the settings (recent files) live
  setApplicationVersion(QStringLiteral(VANTORY_VERSION));
  setDesktopFileName(DesktopFileName());
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addFile(QStringLiteral(":/app/vantory-%1.png").arg(size));
  setWindowIcon(icon);
}

bool VantoryApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowErrorBox(std::current_exception());
    return false;
  }
}

}  // namespace vantory
