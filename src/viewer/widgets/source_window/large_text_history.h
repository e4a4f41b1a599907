// The source window's undo history across its memo and its large-text view.
//
// The memo keeps its own history of what happens in it, and keeps its text
// while the large view is shown. In the large view, every Paste, Format or Show
// in source keeps the text it replaced, and Undo shows it again; undo past the
// first shows the memo again. Going back from the large view to the memo
// (Clear, or a Paste or Format that gives a small text) is one step of the
// memo's history that holds the large view's texts, so that the memo's own Undo
// brings the large view back.
//
// Large texts are costly to keep: the history holds at most kMaxKeptTexts of
// them besides the one shown. It shares them with the view rather than copying
// them, lines indexed as the view shows them. A step that would keep more first drops the
// memo's older history, then the oldest texts of the large view, past which
// Undo then does nothing.
#pragma once

#include <QObject>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QAbstractUndoItem;
class QTextDocument;

namespace vantory {

class TextLines;

class LargeTextHistory {
 public:
  static constexpr std::size_t kMaxKeptTexts = 2;

  using Text = std::shared_ptr<const TextLines>;
  // What the large view held when it was left for the memo.
  struct Episode {
    std::vector<Text> earlier;  // oldest first
    Text shown;
    bool reaches_memo = true;
  };
  // Shows the large view again with episode's shown text, when the memo's
  // Undo takes back the step that left it.
  using Reopen = std::function<void(Text shown)>;

  // memo_document is the memo's, which holds the steps that leave the large view.
  LargeTextHistory(QTextDocument& memo_document, Reopen reopen);

  // The large view is shown over the memo's text.
  void Open();
  // The large view's text is replaced; replaced is kept for Undo.
  void Keep(Text replaced);
  // Undo in the large view: the text kept last; nullptr for none.
  Text TakeLast();
  // Whether Undo in the large view with no text kept shows the memo again.
  bool ReachesMemo() const noexcept { return reaches_memo_; }
  // The large view, which showed shown, is left for the memo: the undo step to
  // append to the memo's edit that replaces its text. The memo's document owns it.
  QAbstractUndoItem* Close(Text shown);

  // Large texts the memo's history holds, for tests.
  std::size_t KeptInMemo() const noexcept { return *kept_in_memo_; }
  std::size_t KeptInView() const noexcept { return earlier_.size(); }

 private:
  class CloseStep;
  void Reenter(Episode episode);
  // Drops the memo's history when it holds large texts and more are to be kept.
  void MakeRoomInMemo(std::size_t more);

  QTextDocument& memo_document_;
  Reopen reopen_;
  std::vector<Text> earlier_;
  bool reaches_memo_ = true;
  // Shared with the steps in the memo's history, which may outlive this object.
  std::shared_ptr<std::size_t> kept_in_memo_ = std::make_shared<std::size_t>(0);
};

}  // namespace vantory
