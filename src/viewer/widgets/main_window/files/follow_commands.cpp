// View > Follow: the JSON Lines file shown keeps growing in the window.
#include "main_window/files/follow_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

#include "app/error_guard.h"
#include "main_window/files/watch_commands.h"
#include "view/document_view.h"

namespace vantory {

bool CanFollow(const DocumentView& view) {
  if (view.File().isEmpty() || view.Document() == nullptr) return false;
  if (view.Document()->IsSequence()) return true;
  // A log of one line so far is a single value, yet still a file of lines.
  const QString suffix = QFileInfo(view.File()).suffix().toLower();
  return suffix == QLatin1String("jsonl") || suffix == QLatin1String("ndjson");
}

FollowCommands::FollowCommands(DocumentView& view, DocumentLoader& loader, WatchCommands& watches,
                               QStatusBar& status, QObject* parent)
    : QObject(parent),
      view_(view),
      watches_(watches),
      status_(status),
      follower_(view, loader, this) {
  FollowAction = new QAction(QStringLiteral("Fo&llow"), this);
  FollowAction->setCheckable(true);
  FollowAction->setEnabled(false);
  connect(FollowAction, &QAction::toggled, this,
          [this](bool on) { Guarded([this, on] { Toggle(on); }); });
  connect(&view_, &DocumentView::DocumentChanged, this,
          [this] { Guarded([this] { DocumentShown(); }); });
  connect(&follower_, &FileFollower::LineSkipped, this, [this](qint64 line, const QString& reason) {
    status_.showMessage(
        QStringLiteral("Line %1 is not JSON and was left out: %2").arg(line).arg(reason),
        kMessageMilliseconds);
  });
  connect(&follower_, &FileFollower::ReadFailed, this, [this](const QString& reason) {
    status_.showMessage(QStringLiteral("The followed file could not be read: %1").arg(reason),
                        kMessageMilliseconds);
  });
  connect(&follower_, &FileFollower::Stopped, this, [this] { FollowAction->setChecked(false); });
  connect(&follower_, &FileFollower::Restarted, this, [this] {
    status_.showMessage(
        QStringLiteral("The followed file was cut shorter or replaced: read from its start."),
        kMessageMilliseconds);
  });
}

void FollowCommands::AddActions(QMenu& view_menu) { view_menu.addAction(FollowAction); }

void FollowCommands::DocumentShown() {
  // The follower's own rereads show the same file: following goes on.
  const bool followed = FollowAction->isChecked() && view_.File() == follower_file_;
  FollowAction->setEnabled(CanFollow(view_));
  if (!followed) FollowAction->setChecked(false);
  if (followed) watches_.SetSuspended(true);
}

void FollowCommands::Toggle(bool on) {
  watches_.SetSuspended(on);
  if (!on) {
    follower_.Stop();
    follower_file_.clear();
    return;
  }
  follower_file_ = view_.File();
  follower_.Start();
}

}  // namespace vantory
