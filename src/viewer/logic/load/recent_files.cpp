// The files opened last, newest first, kept between runs in the user's settings.
#include "load/recent_files.h"

#include <QFileInfo>

namespace vantory {
namespace {
const QString kKey = QStringLiteral("recentFiles");
}

QStringList RecentFiles::Files() const {
  QStringList files = settings_.value(kKey).toStringList();
  files.removeAll(QString());
  files.removeDuplicates();
  return files.mid(0, kMaxFiles);
}

void RecentFiles::Add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = Files();
  files.removeAll(absolute);
  files.prepend(absolute);
  Store(files.mid(0, kMaxFiles));
}

void RecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  files.removeAll(QFileInfo(path).absoluteFilePath());
  files.removeAll(path);
  Store(files);
}

void RecentFiles::Store(const QStringList& files) {
  settings_.setValue(kKey, files);
  settings_.sync();
}

}  // namespace vantory
