// A save on a worker thread.
#include "save/background_save.h"

#include <exception>
#include <new>
#include <utility>

namespace vantory {

BackgroundSave::BackgroundSave(QString path, WriteText write, QObject* parent)
    : QObject(parent), path_(std::move(path)), write_(std::move(write)) {}

BackgroundSave::~BackgroundSave() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

void BackgroundSave::Start() {
  worker_ = std::thread([this] {
    SaveResult result;
    try {
      result = SaveAtomically(path_, write_, &cancel_, &written_);
    } catch (const std::bad_alloc&) {
      result.error = QStringLiteral("Out of memory.");
    } catch (const std::exception& error) {
      result.error = QString::fromLocal8Bit(error.what());
    }
    result_ = std::move(result);
    finished_.store(true, std::memory_order_release);
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (worker_.joinable()) worker_.join();
          emit Finished();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace vantory
