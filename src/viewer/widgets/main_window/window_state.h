// What the main window keeps of itself between runs: its place and size, the
// widths of the tree and list panes, and the width of the list's Key column.
// A first start has nothing kept and opens as designed.
#pragma once

class QSettings;

namespace vantory {

class TfrmMain;

void SaveWindowState(QSettings& settings, const TfrmMain& window);
// Returns whether anything was kept; the window stays on its screen either way.
bool RestoreWindowState(QSettings& settings, TfrmMain& window);

}  // namespace vantory
