// A load that reads and parses off the user-interface thread.
#include "logic/background_load.h"

#include <ujson/exceptions.h>

#include <new>

#include "logic/document_file.h"

namespace vantory {

std::unique_ptr<BackgroundLoad> BackgroundLoad::FromFile(const QString& path) {
  std::unique_ptr<BackgroundLoad> load(new BackgroundLoad);
  load->Start(path, {});
  return load;
}

std::unique_ptr<BackgroundLoad> BackgroundLoad::FromBytes(std::string bytes) {
  std::unique_ptr<BackgroundLoad> load(new BackgroundLoad);
  load->Start({}, std::move(bytes));
  return load;
}

BackgroundLoad::~BackgroundLoad() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

void BackgroundLoad::Start(QString path, std::string bytes) {
  outcome_.file = path;
  worker_ = std::thread([this, path = std::move(path), bytes = std::move(bytes)]() mutable {
    Run(path, std::move(bytes));
    done_ = true;
    emit Finished();
  });
}

void BackgroundLoad::Run(const QString& path, std::string bytes) {
  try {
    if (!path.isEmpty()) {
      DocumentBytesResult read = ReadDocumentFile(path);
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
