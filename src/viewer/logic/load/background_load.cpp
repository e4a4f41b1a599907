// A load that reads and parses off the user-interface thread.
#include "load/background_load.h"

#include <ujson/exceptions.h>

#include <new>

#include "document/parsed_document.h"
#include "load/document_file.h"
#include "load/file_reasons.h"
#include "load/mapped_file.h"

namespace vantory {
namespace {

// Nodes with this many members or more get their children while loading.
constexpr int32_t kLargeNodeMembers = 65536;

// A file cut while it was read: whatever the parse made of it, the reason is that.
LoadOutcome ShrunkOutcome(LoadOutcome outcome) {
  LoadOutcome shrunk;
  shrunk.file = outcome.file;
  shrunk.read_failure = ShrunkReason();
  return shrunk;
}

}  // namespace

BackgroundLoad::BackgroundLoad(QString path, std::string bytes, std::FILE* stream)
    : path_(std::move(path)), bytes_(std::move(bytes)), stream_(stream) {
  outcome_.file = path_;
}

std::unique_ptr<BackgroundLoad> BackgroundLoad::FromFile(const QString& path) {
  return std::unique_ptr<BackgroundLoad>(new BackgroundLoad(path, {}));
}

std::unique_ptr<BackgroundLoad> BackgroundLoad::FromBytes(std::string bytes, TopLevel top_level) {
  auto load = std::unique_ptr<BackgroundLoad>(new BackgroundLoad({}, std::move(bytes)));
  load->top_level_ = top_level;
  return load;
}

std::unique_ptr<BackgroundLoad> BackgroundLoad::FromStream(std::FILE* stream) {
  return std::unique_ptr<BackgroundLoad>(new BackgroundLoad({}, {}, stream));
}

std::unique_ptr<BackgroundLoad> BackgroundLoad::FromSharedBytes(QByteArray bytes,
                                                                TopLevel top_level) {
  auto load = std::unique_ptr<BackgroundLoad>(new BackgroundLoad({}, {}));
  load->shared_bytes_ = std::move(bytes);
  load->top_level_ = top_level;
  return load;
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
  try {
    if (stream_ != nullptr) {
      ReadStream();
      return;
    }
    if (!shared_bytes_.isNull()) {
      const std::string_view text(shared_bytes_.constData(),
                                  static_cast<std::size_t>(shared_bytes_.size()));
      Parse(text, {});
      if (outcome_.failure) outcome_.text = std::string(text);
      return;
    }
    if (path_.isEmpty()) {
      std::string bytes = std::move(bytes_);
      Parse(bytes, {});
      // Given, not read: the text goes back with a failure whatever its size, for
      // "Show in source" in the window that may still hold it.
      if (outcome_.failure) outcome_.text = std::move(bytes);
      return;
    }
    // The file is mapped, not copied: its pages leave memory behind the parser.
    MappedFileResult mapped = MappedFile::Open(path_);
    if (!mapped.Ok()) {
      outcome_.read_failure = mapped.failure;
      return;
    }
    const std::string_view text = mapped.file->Bytes();
    Parse(text, mapped.file->ReleasingProgress());
    // Kept for "Show in source", which takes files up to that size.
    if (outcome_.failure && text.size() <= kMaxSourceWindowBytes) outcome_.text = std::string(text);
    if (mapped.file->Shrunk()) outcome_ = ShrunkOutcome(std::move(outcome_));
  } catch (const ujson::ParseCancelled&) {
    outcome_.cancelled = true;
  } catch (const std::bad_alloc&) {
    outcome_ = LoadOutcome{};
    outcome_.out_of_memory = true;
  }
}

void BackgroundLoad::ReadStream() {
  DocumentBytesResult read = ReadDocumentStream(stream_);
  if (!read.Ok()) {
    outcome_.file = QStringLiteral("-");
    outcome_.read_failure = read.failure;
    return;
  }
  if (cancel_) {
    outcome_.cancelled = true;
    return;
  }
  std::string bytes = std::move(read.bytes);
  Parse(bytes, {});
  if (outcome_.failure) outcome_.text = std::move(bytes);
}

void BackgroundLoad::Parse(std::string_view text, const ujson::ParseProgress& also) {
  const auto total = static_cast<qint64>(text.size());
  emit Progress(0, total);
  const auto progress = [this, &also](std::size_t done, std::size_t all) {
    if (cancel_.load()) return false;  // nothing more is reported once cancelled
    emit Progress(static_cast<qint64>(done), static_cast<qint64>(all));
    return !cancel_.load() && (!also || also(done, all));
  };
  LoadResult result = ParseDocumentText(text, progress, top_level_);
  if (result.failure) {
    outcome_.failure = std::move(result.failure);
    return;
  }
  if (cancel_) {
    outcome_.cancelled = true;
    return;
  }
  // Shares no ownership: the outcome keeps the document beside it.
  const std::shared_ptr<const ujson::TJSONDocument> unowned(
      std::shared_ptr<const ujson::TJSONDocument>(), result.document.get());
  outcome_.shown = std::make_unique<ParsedDocument>(unowned);
  outcome_.tree = ElementTree(*outcome_.shown, outcome_.shown->Root());
  outcome_.tree.MakeLargeNodesNearTop(kLargeNodeMembers);
  outcome_.document = std::move(result.document);
}

LoadOutcome BackgroundLoad::TakeOutcome() {
  if (worker_.joinable()) worker_.join();
  // A Cancel that came after the parser's last check (while the tree was
  // built, or after Finished) still wins: a cancelled load never hands over.
  if (cancel_) {
    LoadOutcome cancelled;
    cancelled.file = outcome_.file;
    cancelled.cancelled = true;
    return cancelled;
  }
  return std::move(outcome_);
}

}  // namespace vantory
