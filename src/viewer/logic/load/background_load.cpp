// A load that reads and parses off the user-interface thread.
#include "load/background_load.h"

#include <ujson/exceptions.h>
#include <ujson/json_index.h>

#include <new>

#include "document/indexed_document.h"
#include "document/parsed_document.h"
#include "load/document_file.h"
#include "load/file_reasons.h"
#include "load/mapped_file.h"
#include "text/text_point.h"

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

// Why a large text was not indexed, as the end of a sentence.
QString NotIndexedReason(std::string_view text, const ujson::JsonIndexOutcome& built) {
  if (built.stop == ujson::JsonIndexOutcome::Stop::kTooLarge) {
    return QStringLiteral("the text nests too deeply to index");
  }
  const TextPoint point = PointAt(text, built.stop_offset, ujson::ActiveCodePage());
  return QStringLiteral("the text is not strict JSON from line %1, column %2")
      .arg(point.line)
      .arg(point.column);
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
    // A file the parser cannot take whole may still be indexed.
    MappedFileResult mapped =
        MappedFile::Open(path_, index_from_ == kNeverIndex ? kMaxDocumentBytes : SIZE_MAX);
    if (!mapped.Ok()) {
      outcome_.read_failure = mapped.failure;
      return;
    }
    const std::shared_ptr<MappedFile> file = std::move(mapped.file);
    const std::string_view text = file->Bytes();
    // An index keeps the mapping for as long as it is shown; a parse lets it go.
    // The second thread's part of the text leaves memory behind it too.
    const auto release = [&file = *file](std::size_t from, std::size_t to) {
      if (to > from) file.LetGo(from, to - from);
    };
    if (!Index(text, file, file->ReleasingProgress(), file.get(), release)) {
      if (text.size() > kMaxDocumentBytes && !outcome_.cancelled) {
        outcome_.read_failure =
            SizeReason(text.size()) +
            QStringLiteral(" Larger files open only as strict JSON or JSON Lines, and %1.")
                .arg(not_indexed_);
        return;
      }
      Parse(text, file->ReleasingProgress());
      // Kept for "Show in source", which takes files up to that size.
      if (outcome_.failure && text.size() <= kMaxSourceWindowBytes) {
        outcome_.text = std::string(text);
      }
    }
    if (file->Shrunk()) outcome_ = ShrunkOutcome(std::move(outcome_));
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
  auto bytes = std::make_shared<std::string>(std::move(read.bytes));
  if (Index(*bytes, bytes, {})) return;
  Parse(*bytes, {});
  if (outcome_.failure) outcome_.text = std::move(*bytes);
}

ujson::ParseProgress BackgroundLoad::Reporting(std::size_t total,
                                               const ujson::ParseProgress& also) {
  emit Progress(0, static_cast<qint64>(total));
  return [this, also](std::size_t done, std::size_t all) {
    if (cancel_.load()) return false;  // nothing more is reported once cancelled
    emit Progress(static_cast<qint64>(done), static_cast<qint64>(all));
    return !cancel_.load() && (!also || also(done, all));
  };
}

bool BackgroundLoad::Index(std::string_view text, std::shared_ptr<const void> owner,
                           const ujson::ParseProgress& also, const TextPaging* paging,
                           std::function<void(std::size_t, std::size_t)> part_read) {
  // The source window's text must be one object, which only a parse checks.
  if (text.size() < index_from_ || top_level_ != TopLevel::kAnyValue) return false;
  ujson::JsonIndexOptions options;
  options.threads = 2;
  options.progress = Reporting(text.size(), also);
  options.part_read = std::move(part_read);
  ujson::JsonIndexOutcome built = ujson::JsonIndex::Build(text, options);
  using Stop = ujson::JsonIndexOutcome::Stop;
  if (built.stop == Stop::kCancelled || cancel_) {
    outcome_.cancelled = true;
    return true;
  }
  if (built.stop != Stop::kNone) {
    not_indexed_ = NotIndexedReason(text, built);
    outcome_.note = QStringLiteral("Opened with a full parse: %1.").arg(not_indexed_);
    return false;
  }
  outcome_.indexed =
      std::make_shared<IndexedDocument>(std::move(owner), std::move(built.index), paging);
  // The large arrays near the top get their nodes here rather than when the
  // user first opens one: numbering them reads their whole text.
  outcome_.tree = ElementTree(*outcome_.indexed, outcome_.indexed->Root());
  outcome_.tree.MakeLargeNodesNearTop(kLargeNodeMembers);
  return true;
}

void BackgroundLoad::Parse(std::string_view text, const ujson::ParseProgress& also) {
  LoadResult result = ParseDocumentText(text, Reporting(text.size(), also), top_level_);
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
