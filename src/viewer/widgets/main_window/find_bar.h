// The find bar: searches the whole document as the user types, counts the
// matches in slices between events, and steps through them.
#pragma once

#include <ujson/values.h>

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "find/document_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QShortcut;
class QToolButton;

namespace vantory {

class DocumentView;

class FindBar final : public QWidget {
  Q_OBJECT

 public:
  explicit FindBar(QWidget* parent = nullptr);
  ~FindBar() override;

  // The document to search (nullptr for none); it must outlive the bar or the
  // next call. The text stays; the search starts again over the new document
  // at once when the bar is shown, else when it is opened.
  void SetDocument(const ujson::TZAbstractObject* root);
  // Searches the document that view shows, whichever it is, and takes the
  // user to the match chosen there.
  void Follow(DocumentView& view);

  // Shows the bar with its text selected and focused; the text and the current
  // match stay as they were.
  void Open();

  QString Text() const;
  bool MatchCase() const;
  // The current match's index (0-based), or -1 for none.
  int64_t CurrentIndex() const noexcept { return current_; }
  std::optional<SearchMatch> CurrentMatch() const;
  // Matches counted so far, and whether every match is counted.
  int64_t MatchCount() const noexcept;
  bool Counting() const noexcept;
  // What the "n of m" label shows.
  QString StatusText() const;

  // Longest time one slice of counting may hold the event loop.
  static constexpr std::chrono::milliseconds kSliceTime{15};

  QPointer<QLineEdit> Edit;
  QPointer<QCheckBox> MatchCaseBox;
  QPointer<QLabel> Status;
  QPointer<QToolButton> PreviousButton;
  QPointer<QToolButton> NextButton;
  // F3 and Shift+F3 while the focus is in the bar. A window that gives F3 to
  // actions of its own disables these, or Qt finds the keys ambiguous.
  QPointer<QShortcut> NextShortcut;
  QPointer<QShortcut> PreviousShortcut;

 public slots:
  // Enter, F3: the next match, wrapping around to the first.
  void FindNext();
  // Shift+Enter, Shift+F3: the previous match, wrapping around to the last.
  void FindPrevious();

 signals:
  // The current match changed: go to it.
  void MatchChosen(const vantory::SearchMatch& match);
  // The text changed and has no match (yet), or was emptied.
  void MatchCleared();
  // Escape hid the bar.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  void Restart();
  void CountSlice();
  void Choose(int64_t index);
  void ShowStatus();

  const ujson::TZAbstractObject* root_ = nullptr;
  std::unique_ptr<DocumentSearch> search_;
  int64_t current_ = -1;
  bool stale_ = false;  // the document changed while the bar was hidden
  QTimer counter_;
};

}  // namespace vantory
