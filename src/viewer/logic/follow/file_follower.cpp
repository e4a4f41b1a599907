// Following the file shown as it grows.
#include "follow/file_follower.h"

#include <ujson/exceptions.h>

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

#include "load/document_file.h"
#include "load/document_load.h"
#include "load/document_loader.h"
#include "view/document_view.h"

namespace vantory {

namespace {

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

FileFollower::FileFollower(DocumentView& view, DocumentLoader& loader, QObject* parent)
    : QObject(parent), view_(view), loader_(loader) {
  timer_.setInterval(kPollMilliseconds);
  connect(&view_, &DocumentView::DocumentChanged, this, &FileFollower::DocumentShown);
  // A load of the whole file that shows nothing leaves no lines to extend.
  connect(&loader_, &DocumentLoader::TextFailed, this, &FileFollower::OwnLoadFailed);
  connect(&loader_, &DocumentLoader::Cancelled, this, &FileFollower::OwnLoadFailed);
  connect(&loader_, &DocumentLoader::OutOfMemory, this, &FileFollower::OwnLoadFailed);
  connect(&loader_, &DocumentLoader::Error, this, &FileFollower::OwnLoadFailed);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Nothing may leave a timer's slot: what went wrong is told and following goes on.
    try {
      Poll();
    } catch (const std::exception& error) {
      emit ReadFailed(QString::fromUtf8(error.what()));
    }
  });
}

void FileFollower::Start() {
  file_ = view_.File();
  if (file_.isEmpty()) return;
  tail_.emplace(file_);
  ReadFromStart();
  timer_.start();
  Poll();
}

void FileFollower::Stop() {
  timer_.stop();
  tail_.reset();
  own_load_ = false;
}

void FileFollower::ReadFromStart() {
  tail_->StartAt(0);
  lines_read_ = 0;
  whole_pending_ = true;
}

void FileFollower::DocumentShown() {
  if (!tail_) return;
  if (std::exchange(own_load_, false)) {
    shown_ = view_.Document().get();
    return;
  }
  // Read again by someone else (File > Reload, say): the lines read so far
  // are no longer those shown, so the file is read again from its start.
  // The same document under another tree needs nothing.
  if (view_.Document().get() != shown_) ReadFromStart();
}

void FileFollower::Poll() {
  // A document still loading is not yet the one to extend.
  if (!tail_ || loader_.Loading()) return;
  LineTail::News news = tail_->Read();
  if (!news.error.isEmpty()) {
    // A log being rotated is missing for a moment: try again.
    emit ReadFailed(news.error);
    return;
  }
  if (news.restart) {
    ReadFromStart();
    emit Restarted();
    news = tail_->Read();
  }
  if (news.lines.empty()) return;
  const int64_t first_line = lines_read_ + 1;
  lines_read_ += std::count(news.lines.begin(), news.lines.end(), '\n');
  // Until a first value comes, the document shown stays (a rotated log starts empty).
  if (IsBlank(news.lines)) return;
  if (whole_pending_ || view_.Document() == nullptr || !view_.Document()->IsSequence()) {
    // One value grows into a sequence: the tree's top changes kind, so the
    // whole file is shown again.
    if (!whole_pending_) {
      tail_->StartAt(0);
      news = tail_->Read();
      lines_read_ = std::count(news.lines.begin(), news.lines.end(), '\n');
      ShowWhole(std::move(news.lines), 1);
    } else {
      ShowWhole(std::move(news.lines), first_line);
    }
    return;
  }
  std::unique_ptr<ujson::TJSONDocument> grown;
  try {
    grown = view_.Document()->Extended(news.lines);
  } catch (const ujson::Exception&) {
    const std::string good = WithoutBadLines(news.lines, first_line);
    if (IsBlank(good)) return;
    grown = view_.Document()->Extended(good);
  }
  view_.Grow(std::move(grown));
  shown_ = view_.Document().get();
}

void FileFollower::ShowWhole(std::string lines, int64_t first_line) {
  whole_pending_ = false;
  DocumentBytesResult decoded = DecodeDocumentBytes(std::move(lines));
  if (!decoded.Ok()) {
    emit ReadFailed(decoded.failure);
    return;
  }
  std::string text = std::move(decoded.bytes);
  // A text loaded in the background is not parsed twice on this thread: a
  // line that is not JSON then fails its load, which ends following.
  if (!loader_.InBackground(text.size()) && ParseDocumentText(text).failure)
    text = WithoutBadLines(text, first_line);
  if (IsBlank(text)) return;
  own_load_ = true;
  loader_.ReloadText(std::move(text), file_);
}

void FileFollower::OwnLoadFailed() {
  if (!std::exchange(own_load_, false)) return;
  Stop();
  emit Stopped();
}

std::string FileFollower::WithoutBadLines(const std::string& lines, int64_t first_line) {
  std::string good;
  bool reported = false;
  int64_t number = first_line - 1;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    end = end == std::string::npos ? lines.size() : end + 1;
    const std::string_view line(lines.data() + start, end - start);
    ++number;
    start = end;
    if (IsBlank(line)) continue;
    const LoadResult result = ParseDocumentText(line);
    if (!result.failure) {
      good += line;
    } else if (!reported) {
      // One report a read: a burst of bad lines would otherwise flood the status bar.
      reported = true;
      emit LineSkipped(number, result.failure->message);
    }
  }
  return good;
}

}  // namespace vantory
