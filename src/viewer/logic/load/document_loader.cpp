// Every way a document comes to the view, at once or in the background.
#include "load/document_loader.h"

#include <QFileInfo>
#include <utility>

#include "load/background_load.h"
#include "load/document_file.h"
#include "model/element_tree.h"
#include "model/element_tree_model.h"
#include "model/tree_navigation.h"
#include "view/document_view.h"

namespace vantory {

DocumentLoader::DocumentLoader(DocumentView& view, QObject* parent)
    : QObject(parent), view_(view) {}

DocumentLoader::~DocumentLoader() = default;

bool DocumentLoader::LoadText(std::string bytes, const QString& file, TopLevel top_level) {
  Selection selection = selection_;
  selection_ = {};
  // The source window's text selects nothing; every other way in, the top.
  if (!selection.reselect) selection.top = top_level == TopLevel::kAnyValue;
  if (InBackground(bytes.size())) {
    Start(BackgroundLoad::FromBytes(std::move(bytes), top_level), std::move(selection));
    return false;
  }
  LoadResult result = ParseDocumentText(bytes, {}, top_level);
  if (result.failure) {
    emit TextFailed(*result.failure, bytes);
    return false;
  }
  std::string().swap(bytes);  // the document holds all it needs
  // The view builds the tree: one node until it is asked for more.
  Show(std::move(result.document), ElementTree(), file, selection);
  return true;
}

bool DocumentLoader::OpenFile(const QString& path) {
  const QFileInfo info(path);
  Selection selection = selection_;
  selection_ = {};
  if (!selection.reselect) selection.top = true;
  const auto size = static_cast<std::size_t>(info.size());
  if (InBackground(size) || size >= index_threshold_) {
    auto load = BackgroundLoad::FromFile(info.absoluteFilePath());
    load->SetIndexFrom(index_threshold_);
    Start(std::move(load), std::move(selection));
    return false;
  }
  DocumentBytesResult read = ReadDocumentFile(path);
  if (!read.Ok()) {
    emit FileFailed(path, read.failure);
    return false;
  }
  selection_ = std::move(selection);
  return LoadText(std::move(read.bytes), info.absoluteFilePath());
}

bool DocumentLoader::ReloadFile(const QString& path) {
  selection_ = PlaceShown();
  return OpenFile(path);
}

bool DocumentLoader::ReloadText(std::string bytes, const QString& file) {
  selection_ = PlaceShown();
  return LoadText(std::move(bytes), file);
}

void DocumentLoader::OpenStream(std::FILE* stream) {
  auto load = BackgroundLoad::FromStream(stream);
  load->SetIndexFrom(index_threshold_);
  Start(std::move(load), Selection{.top = true});
}

void DocumentLoader::LoadSharedText(QByteArray bytes, TopLevel top_level) {
  Start(BackgroundLoad::FromSharedBytes(std::move(bytes), top_level),
        Selection{.top = top_level == TopLevel::kAnyValue});
}

void DocumentLoader::Cancel() noexcept {
  if (load_ != nullptr) load_->Cancel();
}

void DocumentLoader::Start(std::unique_ptr<BackgroundLoad> load, Selection selection) {
  load_.reset();  // a newer load replaces one still running
  load_ = std::move(load);
  pending_ = std::move(selection);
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
  } else if (outcome.indexed != nullptr) {
    ShowIndexed(std::move(outcome.indexed), std::move(outcome.tree), outcome.file, pending_);
  } else {
    Show(std::move(outcome.document), std::move(outcome.tree), outcome.file, pending_);
    if (!outcome.note.isEmpty()) emit Noted(outcome.note);
  }
}

void DocumentLoader::Show(std::unique_ptr<ujson::TJSONDocument> document, ElementTree tree,
                          const QString& file, const Selection& selection) {
  view_.Show(std::move(document), std::move(tree), file, selection.reselect);
  if (!selection.top && !selection.reselect) return;
  const int32_t node = NodeAt(selection);
  view_.SelectNode(node >= 0 ? node : view_.Tree().NodeOf(view_.TopIndex()));
}

void DocumentLoader::ShowIndexed(std::shared_ptr<const ShownDocument> shown, ElementTree tree,
                                 const QString& file, const Selection& selection) {
  view_.ShowIndexed(std::move(shown), std::move(tree), file, selection.reselect);
  if (!selection.top && !selection.reselect) return;
  const int32_t node = NodeAt(selection);
  view_.SelectNode(node >= 0 ? node : view_.Tree().NodeOf(view_.TopIndex()));
}

DocumentLoader::Selection DocumentLoader::PlaceShown() const {
  Selection selection{.reselect = true};
  if (view_.Node() < 0) return selection;
  // The node's own path: a row or a match below it is not kept.
  for (const PathStep& step : NodePath(view_.Tree().Tree(), view_.Node())) {
    selection.positions.push_back(step.index);
    selection.members.push_back(step.member);
    selection.keys.emplace_back(step.key);
  }
  return selection;
}

// The node at the place kept, when the new document still has a container
// there, reached through members of the same keys; -1 otherwise.
int32_t DocumentLoader::NodeAt(const Selection& selection) const {
  if (!selection.reselect || view_.Shown() == nullptr || selection.positions.empty()) return -1;
  DocumentPath path;
  for (std::size_t i = 0; i < selection.positions.size(); ++i) {
    path.push_back({selection.positions[i], selection.members[i], selection.keys[i]});
  }
  return NodeAtPath(view_.Tree().Tree(), path);
}

}  // namespace vantory
