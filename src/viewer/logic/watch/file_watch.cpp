// Tells when the file shown changes on disk.
#include "watch/file_watch.h"

#include <QFileInfo>

namespace vantory {
namespace {

constexpr int kSettleMilliseconds = 150;

}  // namespace

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, &FileWatch::Settle);
  const auto changed = [this] {
    Rearm();
    settle_.start();
  };
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
  // The folder tells of a file deleted, or put back under the name.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
}

void FileWatch::Watch(const QString& path) {
  settle_.stop();
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  path_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  last_ = {};
  if (path_.isEmpty()) return;
  watcher_.addPath(QFileInfo(path_).absolutePath());
  Rearm();
  last_ = StampNow();
}

void FileWatch::Rearm() {
  if (path_.isEmpty() || watcher_.files().contains(path_)) return;
  if (QFileInfo::exists(path_)) watcher_.addPath(path_);
}

FileWatch::Stamp FileWatch::StampNow() const {
  const QFileInfo info(path_);
  if (!info.exists()) return {};
  return {true, info.size(), info.lastModified(), platform::IdentityOf(path_.toStdString())};
}

void FileWatch::Settle() {
  const Stamp now = StampNow();
  if (now == last_) return;
  last_ = now;
  if (now.exists) {
    emit Changed();
  } else {
    emit Removed();
  }
}

}  // namespace vantory
