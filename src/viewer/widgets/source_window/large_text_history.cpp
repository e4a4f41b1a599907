// The source window's undo history across its memo and its large-text view.
#include "source_window/large_text_history.h"

#include <QTextDocument>

namespace vantory {

// The step of the memo's history that left the large view; its undo shows the
// large view again with what it held.
class LargeTextHistory::CloseStep final : public QAbstractUndoItem {
 public:
  CloseStep(LargeTextHistory& history, Episode episode)
      : history_(history), episode_(std::move(episode)), kept_(history.kept_in_memo_) {
    counted_ = episode_.earlier.size() + 1;
    *kept_ += counted_;
  }
  ~CloseStep() override { *kept_ -= counted_; }
  CloseStep(const CloseStep&) = delete;
  CloseStep& operator=(const CloseStep&) = delete;

  void undo() override {
    *kept_ -= counted_;
    counted_ = 0;
    history_.Reenter(std::move(episode_));
  }
  // The large view it brought back is left again only by a new step: the memo's
  // redo history is dropped whenever the large view is left.
  void redo() override {}

 private:
  LargeTextHistory& history_;
  Episode episode_;
  std::shared_ptr<std::size_t> kept_;
  std::size_t counted_ = 0;
};

LargeTextHistory::LargeTextHistory(QTextDocument& memo_document, Reopen reopen)
    : memo_document_(memo_document), reopen_(std::move(reopen)) {}

void LargeTextHistory::Open() {
  earlier_.clear();
  reaches_memo_ = true;
}

void LargeTextHistory::Keep(Text replaced) {
  MakeRoomInMemo(earlier_.size() + 1);
  earlier_.push_back(std::move(replaced));
  while (earlier_.size() > kMaxKeptTexts) {
    earlier_.erase(earlier_.begin());
    reaches_memo_ = false;
  }
}

LargeTextHistory::Text LargeTextHistory::TakeLast() {
  if (earlier_.empty()) return nullptr;
  Text last = std::move(earlier_.back());
  earlier_.pop_back();
  return last;
}

QAbstractUndoItem* LargeTextHistory::Close(Text shown) {
  Episode episode{std::move(earlier_), std::move(shown), reaches_memo_};
  Open();
  // The shown text counts as one.
  while (episode.earlier.size() + 1 > kMaxKeptTexts) {
    episode.earlier.erase(episode.earlier.begin());
    episode.reaches_memo = false;
  }
  MakeRoomInMemo(episode.earlier.size() + 1);
  return new CloseStep(*this, std::move(episode));
}

void LargeTextHistory::Reenter(Episode episode) {
  earlier_ = std::move(episode.earlier);
  reaches_memo_ = episode.reaches_memo;
  reopen_(std::move(episode.shown));
}

void LargeTextHistory::MakeRoomInMemo(std::size_t more) {
  if (*kept_in_memo_ > 0 && *kept_in_memo_ + more > kMaxKeptTexts) {
    memo_document_.clearUndoRedoStacks();
  }
}

}  // namespace vantory
