// What the main window keeps of itself between runs.
#include "main_window/window_state.h"

#include <QHeaderView>
#include <QSettings>
#include <QVariant>

#include "app/screen_fit.h"
#include "main_window/dock_row.h"
#include "main_window/frm_main.h"
#include "model/value_list_model.h"
#include "views/lazy_tree_view.h"

namespace vantory {
namespace {

const QString kGeometry = QStringLiteral("MainWindow/Geometry");
const QString kTreeWidth = QStringLiteral("MainWindow/TreeWidth");
const QString kListWidth = QStringLiteral("MainWindow/ListWidth");
const QString kKeyColumn = QStringLiteral("MainWindow/KeyColumnWidth");

void RestoreWidth(const QSettings& settings, const QString& key, DockRow& panes, int pane) {
  bool ok = false;
  const int width = settings.value(key).toInt(&ok);
  if (ok && width >= 0) panes.SetPaneWidth(pane, width);
}

}  // namespace

void SaveWindowState(QSettings& settings, const TfrmMain& window) {
  settings.setValue(kGeometry, window.saveGeometry());
  settings.setValue(kTreeWidth, window.Panes->PaneWidth(0));
  settings.setValue(kListWidth, window.Panes->PaneWidth(1));
  settings.setValue(kKeyColumn, window.Values->header()->sectionSize(ValueListModel::kKeyColumn));
}

bool RestoreWindowState(QSettings& settings, TfrmMain& window) {
  const QByteArray geometry = settings.value(kGeometry).toByteArray();
  if (geometry.isEmpty()) return false;
  // Qt puts the window back on the screen it was on, or on the primary one.
  window.restoreGeometry(geometry);
  RestoreWidth(settings, kTreeWidth, *window.Panes, 0);
  RestoreWidth(settings, kListWidth, *window.Panes, 1);
  bool ok = false;
  const int key_width = settings.value(kKeyColumn).toInt(&ok);
  if (ok && key_width > 0) {
    window.Values->header()->resizeSection(ValueListModel::kKeyColumn, key_width);
  }
  FitToScreen(window, FrameMargins(window));
  return true;
}

}  // namespace vantory
