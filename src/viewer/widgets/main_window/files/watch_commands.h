// Watching the file shown: the reload bar when it changes on disk, View >
// Reload Automatically (remembered) to read it again without asking, and the
// shown document kept, with the reason on the bar, when the file is deleted
// or no longer reads.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "watch/file_watch.h"

class QAction;
class QMenu;

namespace vantory {

class DocumentLoader;
class DocumentView;
class ReloadBar;

class WatchCommands final : public QObject {
  Q_OBJECT

 public:
  WatchCommands(DocumentView& view, DocumentLoader& loader, ReloadBar& bar,
                QObject* parent = nullptr);

  void AddActions(QMenu& view_menu);
  // A load failed: true when it was a reload of a change, which the bar then
  // reports instead of a box.
  bool TakeFailure(const QString& reason);
  FileWatch& Watch() noexcept { return watch_; }
  // While the file is followed its changes are the follower's: no bar, no
  // reload. Back on, the file as it is then is the one changes are told from.
  void SetSuspended(bool suspended);

  QPointer<QAction> ReloadAutomaticallyAction;

 private:
  void DocumentShown();
  void FileChanged();
  void Reload();

  DocumentView& view_;
  ReloadBar& bar_;
  DocumentLoader& loader_;
  FileWatch watch_;
  bool reloading_ = false;  // a reload of a change has not ended yet
  bool suspended_ = false;
};

}  // namespace vantory
