// A save on a worker thread, so that writing a large document leaves the
// window free, with the bytes written so far and Cancel.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>

#include "save/atomic_save.h"

namespace vantory {

class BackgroundSave final : public QObject {
  Q_OBJECT

 public:
  // write runs on the worker, so it must own or share everything it reads.
  BackgroundSave(QString path, WriteText write, QObject* parent = nullptr);
  ~BackgroundSave() override;  // cancels a save still running, and waits

  void Start();
  // The save stops at its next piece; the target stays as it was.
  void Cancel() noexcept { cancel_.store(true, std::memory_order_relaxed); }
  bool Running() const noexcept { return !finished_.load(std::memory_order_acquire); }
  std::int64_t BytesWritten() const noexcept { return written_.load(std::memory_order_relaxed); }
  const QString& Path() const noexcept { return path_; }
  // The result, once Finished was emitted.
  const SaveResult& Result() const noexcept { return result_; }

 signals:
  // Emitted on the thread that started the save.
  void Finished();

 private:
  QString path_;
  WriteText write_;
  SaveResult result_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::atomic<std::int64_t> written_{0};
  std::thread worker_;
};

}  // namespace vantory
