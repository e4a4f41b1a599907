// Tells when the file shown changes on disk: written in place, replaced by
// another file under its name (as editors save), or deleted. Changes settle
// for a moment first, so a file written in several steps is told of once.
#pragma once

#include <platform/file.h>

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace vantory {

class FileWatch final : public QObject {
  Q_OBJECT

 public:
  explicit FileWatch(QObject* parent = nullptr);

  // Watches path from now on, as it is now; an empty path watches nothing.
  void Watch(const QString& path);
  const QString& Path() const noexcept { return path_; }
  void SetSettleMilliseconds(int milliseconds) { settle_.setInterval(milliseconds); }

 signals:
  // The file has other contents, or is another file, than when last told.
  void Changed();
  // The file is gone.
  void Removed();

 private:
  struct Stamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    std::optional<platform::FileIdentity> identity;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  Stamp StampNow() const;
  // A file replaced by rename is a new file, which the system no longer
  // watches under the old one's registration.
  void Rearm();
  void Settle();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  QString path_;
  Stamp last_;
};

}  // namespace vantory
