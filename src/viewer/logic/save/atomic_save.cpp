// Writes a file so that it is whole or not there at all.
#include "save/atomic_save.h"

#include <QFileInfo>
#include <QSaveFile>
#include <string_view>

namespace vantory {
namespace {

SaveResult Failed(const QString& reason) {
  return {.saved = false, .cancelled = false, .error = reason};
}

}  // namespace

SaveResult SaveAtomically(const QString& path, const WriteText& write,
                          const std::atomic<bool>* cancel, std::atomic<std::int64_t>* written) {
  // QSaveFile would write into the folder's own name otherwise.
  if (QFileInfo(path).isDir()) return Failed(QStringLiteral("It is a folder."));
  QSaveFile file(path);
  // A file that is no regular file (a pipe, a device) cannot be replaced.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return Failed(file.errorString());
  bool failed = false;
  bool stopped = false;
  const bool complete = write([&](std::string_view piece) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
      stopped = true;
      return false;
    }
    const auto size = static_cast<qint64>(piece.size());
    if (file.write(piece.data(), size) != size) {
      failed = true;
      return false;
    }
    if (written != nullptr) written->fetch_add(size, std::memory_order_relaxed);
    return true;
  });
  if (stopped || failed || !complete) {
    const QString reason =
        failed ? file.errorString() : QStringLiteral("The text could not be written.");
    file.cancelWriting();
    if (stopped) return {.saved = false, .cancelled = true, .error = {}};
    return Failed(reason);
  }
  if (!file.commit()) return Failed(file.errorString());
  return {.saved = true, .cancelled = false, .error = {}};
}

}  // namespace vantory
