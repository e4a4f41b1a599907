// View > Follow: the JSON Lines file shown keeps growing in the window, like
// tail -f. While it is on, the file's changes are the follower's to take, not
// the reload bar's; lines left out and read failures are told in the status bar.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "follow/file_follower.h"

class QAction;
class QMenu;
class QStatusBar;

namespace vantory {

class DocumentLoader;
class DocumentView;
class WatchCommands;

class FollowCommands final : public QObject {
  Q_OBJECT

 public:
  FollowCommands(DocumentView& view, DocumentLoader& loader, WatchCommands& watches,
                 QStatusBar& status, QObject* parent = nullptr);

  void AddActions(QMenu& view_menu);
  FileFollower& Follower() noexcept { return follower_; }

  QPointer<QAction> FollowAction;

  // How long a message about following stays in the status bar.
  static constexpr int kMessageMilliseconds = 10'000;

 private:
  void DocumentShown();
  void Toggle(bool on);

  DocumentView& view_;
  WatchCommands& watches_;
  QStatusBar& status_;
  FileFollower follower_;
  QString follower_file_;  // the file being followed; empty when off
};

// Whether the document shown is a file of JSON Lines that can be followed.
bool CanFollow(const DocumentView& view);

}  // namespace vantory
