// View > Show All Containers.
#include "main_window/navigation/all_containers_option.h"

#include <QAction>
#include <QSettings>
#include <QStatusBar>

#include "app/error_guard.h"
#include "view/document_view.h"

namespace vantory {
namespace {

const QString kSetting = QStringLiteral("View/ShowAllContainers");
constexpr int kMessageMilliseconds = 8000;

}  // namespace

AllContainersOption::AllContainersOption(DocumentView& view, QStatusBar& status, QObject* parent)
    : QObject(parent), view_(view), status_(status) {
  Action = new QAction(QStringLiteral("Show &All Containers"), this);
  Action->setCheckable(true);
  Action->setChecked(QSettings().value(kSetting, false).toBool());
  view_.SetAllContainers(Action->isChecked());
  connect(Action, &QAction::toggled, this,
          [this](bool all) { Guarded([this, all] { Apply(all); }); });
}

void AllContainersOption::Apply(bool all) {
  QSettings().setValue(kSetting, all);
  view_.SetAllContainers(all);
}

void AllContainersOption::TurnOnForRow() {
  if (Action->isChecked()) return;
  Action->setChecked(true);
  status_.showMessage(
      QStringLiteral("View > Show All Containers is on: arrays inside arrays have nodes now."),
      kMessageMilliseconds);
}

}  // namespace vantory
