// The find bar: searches the whole document as the user types, counts the
// matches in slices between events, and steps through them. It finds plain
// text, a regular expression, or the nodes a JSONPath query selects (run in
// the background); the mode is remembered.
#pragma once

#include <ujson/values.h>

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "document/indexed_document.h"
#include "find/document_search.h"
#include "query/query_runner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QShortcut;
class QToolButton;

namespace vantory {

class DocumentView;

enum class FindMode : uint8_t { kText, kRegex, kQuery };

class FindBar final : public QWidget {
  Q_OBJECT

 public:
  explicit FindBar(QWidget* parent = nullptr);
  ~FindBar() override;

  // The document to search (nullptr for none); it must outlive the bar or the
  // next call. The text stays; the search starts again over the new document
  // at once when the bar is shown, else when it is opened.
  void SetDocument(const ujson::TZAbstractObject* root);
  // The same, for every mode: a query needs the document shared.
  void SetDocument(std::shared_ptr<const ujson::TJSONDocument> document);
  // Searches the document that view shows, whichever it is, and takes the
  // user to the match chosen there.
  void Follow(DocumentView& view);

  // Shows the bar with its text selected and focused; the text and the current
  // match stay as they were.
  void Open();

  QString Text() const;
  bool MatchCase() const;
  FindMode Mode() const noexcept { return mode_; }
  // Switches the mode (and remembers it); the text is searched again.
  void SetMode(FindMode mode);
  // The JSONPath mode's runner, whose results stay until a good query replaces them.
  const QueryRunner& Query() const noexcept { return *query_; }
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
  QPointer<QComboBox> ModeBox;
  QPointer<QLabel> Status;
  // What is wrong with the pattern or the query.
  QPointer<QLabel> Message;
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
  // Goes to result index of the JSONPath query, as a step to it would.
  void GoToResult(int64_t index);

 signals:
  // The current match changed: go to it.
  void MatchChosen(const vantory::SearchMatch& match);
  // The text changed and has no match (yet), or was emptied.
  void MatchCleared();
  // Escape hid the bar.
  void Closed();
  // The query's results changed: marks and lists of them are out of date.
  void QueryResultsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  void Restart();
  void RestartSearch();
  void RestartQuery();
  void QueryResultsArrived();
  int64_t QueryResultCount() const noexcept;
  void CountSlice();
  void Choose(int64_t index);
  void ShowStatus();

  const ujson::TZAbstractObject* root_ = nullptr;
  // The document searched instead when it is an indexed text.
  const IndexedDocument* indexed_ = nullptr;
  FindMode mode_ = FindMode::kText;
  QueryRunner* query_;
  std::unique_ptr<DocumentSearch> search_;
  int64_t current_ = -1;
  bool stale_ = false;  // the document changed while the bar was hidden
  QTimer counter_;
};

}  // namespace vantory
