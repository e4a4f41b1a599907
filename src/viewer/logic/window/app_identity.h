// Names the program shows of itself.
#pragma once

#include <QString>

namespace vantory {

// The application title: caption of the main window and of the default error box.
inline QString ApplicationTitle() { return QStringLiteral("Vantory"); }
// Base name of the desktop entry and of the installed icons.
inline QString DesktopFileName() { return QStringLiteral("vantory"); }

// The modal results of the source window.
inline constexpr int kOkResult = 1;
inline constexpr int kCancelResult = 2;

}  // namespace vantory
