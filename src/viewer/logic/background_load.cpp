// A load that reads and parses off the user-interface thread.
#include "logic/background_load.h"

#include <ujson/exceptions.h>

#include <new>

#include "logic/document_file.h"

namespace vantory {

BackgroundLoad::BackgroundLoad(QString path, std::string bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {
  outcome_.file = path_;
}

std::unique_ptr<BackgroundLoad> BackgroundLoad::FromFile(const QString& path) {
  return std::unique_ptr<BackgroundLoad>(new BackgroundLoad(path, {}));
}

std::unique_ptr<BackgroundLoad> BackgroundLoad::FromBytes(std::string bytes) {
  return std::unique_ptr<BackgroundLoad>(new BackgroundLoad({}, std::move(bytes)));
}

BackgroundLoad::~BackgroundLoad() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

void BackgroundLoad::Start() {
  if (worker_.joinable() || done_) return;
  worker_ = std::thread([this] {
    Run();
    done_ = true;
    emit Finished();
  });
}

void BackgroundLoad::Run() {
  std::string bytes = std::move(bytes_);
  try {
    if (!path_.isEmpty()) {
      DocumentBytesResult read = ReadDocumentFile(path_);
      if (!read.Ok()) {
        outcome_.read_failure = read.failure;
        return;
      }
      bytes = std::move(read.bytes);
    }
    const auto total = static_cast<qint64>(bytes.size());
    emit Progress(0, total);
    LoadResult result = ParseDocumentText(bytes, [this](std::size_t done, std::size_t all) {
      emit Progress(static_cast<qint64>(done), static_cast<qint64>(all));
      return !cancel_.load();
    });
    if (result.failure) {
      outcome_.failure = std::move(result.failure);
      outcome_.text = std::move(bytes);
      return;
    }
    std::string().swap(bytes);  // the document holds all it needs
    if (cancel_) {
      outcome_.cancelled = true;
      return;
    }
    outcome_.tree = ElementTree(result.document->Root());
    outcome_.document = std::move(result.document);
  } catch (const ujson::ParseCancelled&) {
    outcome_.cancelled = true;
  } catch (const std::bad_alloc&) {
    outcome_ = LoadOutcome{};
    outcome_.out_of_memory = true;
  }
}

LoadOutcome BackgroundLoad::TakeOutcome() {
  if (worker_.joinable()) worker_.join();
  return std::move(outcome_);
}

}  // namespace vantory
