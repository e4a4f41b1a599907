// Watching the file shown.
#include "main_window/files/watch_commands.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

#include "app/error_guard.h"
#include "load/document_loader.h"
#include "main_window/files/reload_bar.h"
#include "view/document_view.h"

namespace vantory {
namespace {

const QString kReloadAutomaticallySetting = QStringLiteral("View/ReloadAutomatically");

}  // namespace

WatchCommands::WatchCommands(DocumentView& view, DocumentLoader& loader, ReloadBar& bar,
                             QObject* parent)
    : QObject(parent), view_(view), bar_(bar), loader_(loader) {
  ReloadAutomaticallyAction = new QAction(QStringLiteral("&Reload Automatically"), this);
  ReloadAutomaticallyAction->setCheckable(true);
  ReloadAutomaticallyAction->setChecked(QSettings().value(kReloadAutomaticallySetting).toBool());
  connect(ReloadAutomaticallyAction, &QAction::toggled, this, [this](bool on) {
    QSettings().setValue(kReloadAutomaticallySetting, on);
    // A change waiting on the bar is read at once.
    if (on && bar_.isVisible() && bar_.ReloadButton->isVisibleTo(&bar_))
      Guarded([this] { Reload(); });
  });
  connect(&view_, &DocumentView::DocumentChanged, this,
          [this] { Guarded([this] { DocumentShown(); }); });
  connect(&watch_, &FileWatch::Changed, this, [this] { Guarded([this] { FileChanged(); }); });
  connect(&watch_, &FileWatch::Removed, this, [this] {
    if (suspended_) return;  // a followed log rotated: the follower reads the new one
    bar_.ShowKept(QStringLiteral("The file has been deleted. The document shown is kept."));
  });
  // A reload that ends without a document or a failure is no longer waited for.
  connect(&loader_, &DocumentLoader::Cancelled, this, [this] { reloading_ = false; });
  connect(&loader_, &DocumentLoader::OutOfMemory, this, [this] { reloading_ = false; });
  connect(&loader_, &DocumentLoader::Error, this, [this] { reloading_ = false; });
  connect(&bar_, &ReloadBar::ReloadClicked, this, [this] { Guarded([this] { Reload(); }); });
}

void WatchCommands::AddActions(QMenu& view_menu) { view_menu.addAction(ReloadAutomaticallyAction); }

void WatchCommands::DocumentShown() {
  reloading_ = false;
  bar_.hide();
  // Also after a reload: the file as read now is the one changes are told from.
  watch_.Watch(view_.File());
}

void WatchCommands::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  bar_.hide();
  if (!suspended) watch_.Watch(view_.File());
}

void WatchCommands::FileChanged() {
  if (suspended_) return;
  if (ReloadAutomaticallyAction->isChecked()) {
    Reload();
  } else {
    bar_.ShowChanged();
  }
}

void WatchCommands::Reload() {
  bar_.hide();
  if (view_.File().isEmpty()) return;
  reloading_ = true;
  // The place shown is kept where it still is.
  loader_.ReloadFile(view_.File());
}

bool WatchCommands::TakeFailure(const QString& reason) {
  if (!reloading_) return false;
  reloading_ = false;
  // The bar has one line: a reason's own line breaks become spaces.
  const QString flat = QString(reason).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
  bar_.ShowKept(
      QStringLiteral("The file could not be read again: %1 The document shown is kept.").arg(flat));
  return true;
}

}  // namespace vantory
