// A light or dark look chosen from the environment (VANTORY_COLOR_SCHEME=dark
// or light), for desktops that give Qt no dark palette of their own and for
// taking pictures of both.
#pragma once

class QApplication;

namespace vantory {

// Fusion with a dark or a light palette when the variable asks; otherwise the
// platform's own look.
void ApplyColourSchemeFromEnvironment(QApplication& app);

}  // namespace vantory
