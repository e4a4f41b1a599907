// The files opened last, newest first, kept between runs in the user's settings.
#pragma once

#include <QSettings>
#include <QStringList>

namespace vantory {

class RecentFiles {
 public:
  static constexpr int kMaxFiles = 10;

  explicit RecentFiles(QSettings& settings) : settings_(settings) {}

  QStringList Files() const;
  // Puts path first, once; the oldest beyond the limit drop out.
  void Add(const QString& path);
  void Remove(const QString& path);

 private:
  void Store(const QStringList& files);

  QSettings& settings_;
};

}  // namespace vantory
