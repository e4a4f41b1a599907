// Every way a document comes to the view, at once or in the background.
#include "load/document_loader.h"

#include <QFileInfo>
#include <utility>

#include "load/background_load.h"
#include "load/document_file.h"
#include "model/element_tree.h"
#include "view/document_view.h"

namespace vantory {

DocumentLoader::DocumentLoader(DocumentView& view, QObject* parent)
    : QObject(parent), view_(view) {}

DocumentLoader::~DocumentLoader() = default;

bool DocumentLoader::LoadText(std::string bytes, const QString& file, TopLevel top_level) {
  if (InBackground(bytes.size())) {
    Start(BackgroundLoad::FromBytes(std::move(bytes), top_level));
    return false;
  }
  LoadResult result = ParseDocumentText(bytes, {}, top_level);
  if (result.failure) {
    emit TextFailed(*result.failure, bytes);
    return false;
  }
  std::string().swap(bytes);  // the document holds all it needs
  ElementTree tree(result.document->Root());
  view_.Show(std::move(result.document), std::move(tree), file);
  return true;
}

bool DocumentLoader::OpenFile(const QString& path) {
  const QFileInfo info(path);
  if (InBackground(static_cast<std::size_t>(info.size()))) {
    Start(BackgroundLoad::FromFile(info.absoluteFilePath()));
    return false;
  }
  DocumentBytesResult read = ReadDocumentFile(path);
  if (!read.Ok()) {
    emit FileFailed(path, read.failure);
    return false;
  }
  return LoadText(std::move(read.bytes), info.absoluteFilePath());
}

void DocumentLoader::OpenStream(std::FILE* stream) { Start(BackgroundLoad::FromStream(stream)); }

void DocumentLoader::LoadSharedText(QByteArray bytes, TopLevel top_level) {
  Start(BackgroundLoad::FromSharedBytes(std::move(bytes), top_level));
}

void DocumentLoader::Cancel() noexcept {
  if (load_ != nullptr) load_->Cancel();
}

void DocumentLoader::Start(std::unique_ptr<BackgroundLoad> load) {
  load_.reset();  // a newer load replaces one still running
  load_ = std::move(load);
  connect(load_.get(), &BackgroundLoad::Progress, this, [this](qint64 done, qint64 total) {
    if (load_ != nullptr) emit Progress(done, total);
  });
  connect(load_.get(), &BackgroundLoad::Finished, this, &DocumentLoader::Finish);
  load_->Start();
  emit Started();
}

void DocumentLoader::Finish() noexcept {
  if (load_ == nullptr || load_->Running()) return;
  // No exception may leave a slot; the window shows what comes through.
  bool ended = false;
  try {
    LoadOutcome outcome = load_->TakeOutcome();
    load_.reset();
    ended = true;
    emit Ended();
    Report(std::move(outcome));
  } catch (...) {
    load_.reset();
    if (!ended) emit Ended();
    emit Error(std::current_exception());
  }
}

void DocumentLoader::Report(LoadOutcome outcome) {
  if (outcome.cancelled) {
    emit Cancelled();
  } else if (outcome.out_of_memory) {
    emit OutOfMemory();
  } else if (!outcome.read_failure.isEmpty()) {
    emit FileFailed(outcome.file, outcome.read_failure);
  } else if (outcome.failure) {
    emit TextFailed(*outcome.failure, outcome.text);
  } else {
    view_.Show(std::move(outcome.document), std::move(outcome.tree), outcome.file);
  }
}

}  // namespace vantory
