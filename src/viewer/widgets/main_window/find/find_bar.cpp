// The find bar: searches the whole document as the user types.
#include "main_window/find/find_bar.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>

#include "app/error_guard.h"
#include "find/indexed_search.h"
#include "find/regex_pattern.h"
#include "find/text_matcher.h"
#include "find/value_search.h"
#include "text/display_format.h"
#include "view/document_view.h"

namespace vantory {
namespace {

const QString kModeSetting = QStringLiteral("Find/Mode");
// As stored, in the order of the mode box.
const QStringList kModeNames = {QStringLiteral("text"), QStringLiteral("regex"),
                                QStringLiteral("jsonpath")};

FindMode StoredMode() {
  const auto stored = kModeNames.indexOf(QSettings().value(kModeSetting).toString());
  return stored < 0 ? FindMode::kText : static_cast<FindMode>(stored);
}

QString Placeholder(FindMode mode) {
  switch (mode) {
    case FindMode::kRegex:
      return QStringLiteral("Find regular expression");
    case FindMode::kQuery:
      return QStringLiteral("JSONPath query, e.g. $..id");
    case FindMode::kText:
      break;
  }
  return QStringLiteral("Find");
}

}  // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent), query_(new QueryRunner(this)) {
  BuildControls();
  ConnectControls();
  mode_ = StoredMode();
  ModeBox->setCurrentIndex(static_cast<int>(mode_));
  Edit->setPlaceholderText(Placeholder(mode_));
  MatchCaseBox->setEnabled(mode_ != FindMode::kQuery);
  counter_.setInterval(0);
  connect(&counter_, &QTimer::timeout, this, &FindBar::CountSlice);
}

FindBar::~FindBar() = default;

void FindBar::BuildControls() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  Edit = new QLineEdit(this);
  Edit->setObjectName(QStringLiteral("findText"));
  Edit->setPlaceholderText(QStringLiteral("Find"));
  Edit->setClearButtonEnabled(true);
  Edit->installEventFilter(this);
  PreviousButton = new QToolButton(this);
  PreviousButton->setArrowType(Qt::UpArrow);
  PreviousButton->setToolTip(QStringLiteral("Previous match (Shift+F3)"));
  NextButton = new QToolButton(this);
  NextButton->setArrowType(Qt::DownArrow);
  NextButton->setToolTip(QStringLiteral("Next match (F3)"));
  MatchCaseBox = new QCheckBox(QStringLiteral("Match case"), this);
  ModeBox = new QComboBox(this);
  ModeBox->addItems(
      {QStringLiteral("Text"), QStringLiteral("Regular expression"), QStringLiteral("JSONPath")});
  ModeBox->setToolTip(QStringLiteral("Regular expression (Alt+R), JSONPath (Alt+P)"));
  ModeBox->setFocusPolicy(Qt::NoFocus);
  Status = new QLabel(this);
  Status->setMinimumWidth(120);
  Message = new QLabel(this);
  Message->setObjectName(QStringLiteral("findMessage"));
  Message->setStyleSheet(QStringLiteral("color: #c00000"));
  Message->hide();
  layout->addWidget(ModeBox);
  layout->addWidget(Edit, 1);
  layout->addWidget(PreviousButton);
  layout->addWidget(NextButton);
  layout->addWidget(MatchCaseBox);
  layout->addWidget(Status);
  layout->addWidget(Message);
  // Clicking a step button leaves the focus in the text, where Enter steps on.
  PreviousButton->setFocusPolicy(Qt::NoFocus);
  NextButton->setFocusPolicy(Qt::NoFocus);
}

void FindBar::ConnectControls() {
  connect(Edit, &QLineEdit::textChanged, this, &FindBar::Restart);
  connect(MatchCaseBox, &QCheckBox::toggled, this, &FindBar::Restart);
  connect(ModeBox, &QComboBox::activated, this,
          [this](int index) { SetMode(static_cast<FindMode>(index)); });
  connect(query_, &QueryRunner::ResultsChanged, this, &FindBar::QueryResultsArrived);
  connect(query_, &QueryRunner::Started, this, &FindBar::ShowStatus);
  connect(query_, &QueryRunner::QueryFailed, this, [this](const QString& message, int column) {
    Message->setText(column > 0 ? QStringLiteral("Column %1: %2").arg(column).arg(message)
                                : message);
    Message->show();
    ShowStatus();
  });
  connect(NextButton, &QToolButton::clicked, this, &FindBar::FindNext);
  connect(PreviousButton, &QToolButton::clicked, this, &FindBar::FindPrevious);
  const auto add_shortcut = [this](const QKeySequence& keys, void (FindBar::*slot)()) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
    return shortcut;
  };
  NextShortcut = add_shortcut(QKeySequence(Qt::Key_F3), &FindBar::FindNext);
  PreviousShortcut = add_shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::FindPrevious);
  // Each mode's key switches to it, and back to plain text when it is on.
  const auto add_mode_key = [this](const QKeySequence& keys, FindMode mode) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this,
            [this, mode] { SetMode(mode_ == mode ? FindMode::kText : mode); });
  };
  add_mode_key(QKeySequence(Qt::ALT | Qt::Key_R), FindMode::kRegex);
  add_mode_key(QKeySequence(Qt::ALT | Qt::Key_P), FindMode::kQuery);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    hide();
    emit Closed();
  });
}

void FindBar::SetDocument(const ujson::TZAbstractObject* root) {
  root_ = root;
  if (isVisible()) {
    Restart();
    return;
  }
  // A hidden bar searches the new document when it is opened again, so that a
  // load does not jump to a match the user no longer looks for.
  counter_.stop();
  search_.reset();
  current_ = -1;
  stale_ = true;
  ShowStatus();
}

void FindBar::SetDocument(std::shared_ptr<const ujson::TJSONDocument> document) {
  SetDocument(document == nullptr ? nullptr : &document->Root());
  query_->SetDocument(std::move(document));
}

void FindBar::Follow(DocumentView& view) {
  connect(&view, &DocumentView::DocumentChanged, this, [this, &view] {
    auto indexed = std::dynamic_pointer_cast<const IndexedDocument>(view.SharedShown());
    indexed_ = indexed.get();
    if (indexed == nullptr) {
      SetDocument(view.Document());
      return;
    }
    SetDocument(static_cast<const ujson::TZAbstractObject*>(nullptr));
    query_->SetIndexedDocument(std::move(indexed));
  });
  // A grown document is searched from the next search on; the one under way
  // and the results shown stay, since growth only appends.
  connect(&view, &DocumentView::DocumentGrew, this, [this, &view] {
    if (indexed_ != nullptr) return;  // an indexed text is never followed
    const std::shared_ptr<const ujson::TJSONDocument> document = view.Document();
    root_ = document == nullptr ? nullptr : &document->Root();
    query_->SetGrownDocument(document);
  });
  connect(this, &FindBar::MatchChosen, &view,
          [&view](const SearchMatch& match) { Guarded([&] { view.GoToMatch(match); }); });
  connect(this, &FindBar::MatchCleared, &view, &DocumentView::ClearMatch);
}

void FindBar::Open() {
  show();
  if (stale_) Restart();
  Edit->setFocus(Qt::ShortcutFocusReason);
  Edit->selectAll();
}

QString FindBar::Text() const { return Edit->text(); }
bool FindBar::MatchCase() const { return MatchCaseBox->isChecked(); }

void FindBar::SetMode(FindMode mode) {
  ModeBox->setCurrentIndex(static_cast<int>(mode));
  if (mode == mode_) return;
  mode_ = mode;
  QSettings().setValue(kModeSetting, kModeNames[static_cast<int>(mode)]);
  Edit->setPlaceholderText(Placeholder(mode));
  MatchCaseBox->setEnabled(mode != FindMode::kQuery);
  Restart();
}

std::optional<SearchMatch> FindBar::CurrentMatch() const {
  if (current_ < 0) return std::nullopt;
  if (mode_ == FindMode::kQuery) return query_->Results()->Match(current_);
  if (search_ == nullptr) return std::nullopt;
  return search_->Match(current_);
}

int64_t FindBar::QueryResultCount() const noexcept {
  return query_->Results() ? query_->Results()->Size() : 0;
}

int64_t FindBar::MatchCount() const noexcept {
  if (mode_ == FindMode::kQuery) return QueryResultCount();
  return search_ ? search_->Count() : 0;
}

bool FindBar::Counting() const noexcept {
  if (mode_ == FindMode::kQuery) return query_->Busy();
  return search_ != nullptr && !search_->Done();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() & Qt::ShiftModifier) {
        FindPrevious();
      } else {
        FindNext();
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FindBar::Restart() {
  stale_ = false;
  counter_.stop();
  search_.reset();
  Message->clear();
  Message->hide();
  if (mode_ == FindMode::kQuery) {
    RestartQuery();
  } else {
    query_->SetQuery({});
    RestartSearch();
  }
}

// The last good results stay, and the match gone to with them, until the
// new query's come.
void FindBar::RestartQuery() {
  query_->SetQuery(Edit->text());
  ShowStatus();
}

void FindBar::QueryResultsArrived() {
  Message->clear();
  Message->hide();
  current_ = -1;
  emit QueryResultsChanged();
  if (mode_ != FindMode::kQuery) return;
  if (QueryResultCount() > 0) {
    Choose(0);
    return;
  }
  emit MatchCleared();
  ShowStatus();
}

void FindBar::RestartSearch() {
  current_ = -1;
  if ((root_ != nullptr || indexed_ != nullptr) && !Edit->text().isEmpty()) {
    std::optional<TextMatcher> text;
    if (mode_ == FindMode::kRegex) {
      auto pattern = std::make_shared<const RegexPattern>(Edit->text(), MatchCase());
      if (!pattern->Valid()) {
        Message->setText(pattern->Error());
        Message->show();
      }
      text.emplace(std::move(pattern));
    } else {
      text.emplace(Edit->text(), MatchCase());
    }
    ValueMatcher matcher(std::move(*text), DisplayFormat::FromUserLocale());
    if (indexed_ != nullptr) {
      search_ = std::make_unique<IndexedSearch>(*indexed_, std::move(matcher));
    } else {
      search_ = std::make_unique<ValueSearch>(*root_, std::move(matcher));
    }
  }
  emit MatchCleared();
  if (search_ == nullptr) {
    ShowStatus();
    return;
  }
  // The first match is shown as soon as it is found; counting goes on in slices.
  if (search_->ReachFor(0, kSliceTime)) {
    Choose(0);
  } else {
    ShowStatus();
  }
  if (!search_->Done()) counter_.start();
}

void FindBar::CountSlice() {
  if (search_ == nullptr) return;
  const bool done = search_->StepFor(kSliceTime);
  if (current_ < 0 && search_->Count() > 0) {
    Choose(0);
  } else {
    ShowStatus();
  }
  if (done) {
    counter_.stop();
  } else if (!counter_.isActive()) {
    counter_.start();
  }
}

void FindBar::FindNext() {
  if (mode_ == FindMode::kQuery) {
    if (QueryResultCount() > 0) Choose((current_ + 1) % QueryResultCount());
    return;
  }
  if (search_ == nullptr) return;
  // Past the last match counted so far, the next one may still be ahead.
  if (search_->Reach(current_ + 1)) {
    Choose(current_ + 1);
  } else if (search_->Count() > 0) {
    Choose(0);
  }
  if (search_->Done()) counter_.stop();
}

void FindBar::FindPrevious() {
  if (mode_ == FindMode::kQuery) {
    if (QueryResultCount() > 0) Choose(current_ > 0 ? current_ - 1 : QueryResultCount() - 1);
    return;
  }
  if (search_ == nullptr) return;
  if (current_ > 0) {
    Choose(current_ - 1);
    return;
  }
  // Wrapping around to the last match needs them all.
  search_->Finish();
  counter_.stop();
  if (search_->Count() > 0) Choose(search_->Count() - 1);
}

void FindBar::GoToResult(int64_t index) {
  if (mode_ == FindMode::kQuery && index >= 0 && index < QueryResultCount()) Choose(index);
}

void FindBar::Choose(int64_t index) {
  current_ = index;
  ShowStatus();
  emit MatchChosen(*CurrentMatch());
}

QString FindBar::StatusText() const {
  if (mode_ == FindMode::kQuery) {
    if (query_->Results() == nullptr) {
      return query_->Busy() ? QStringLiteral("Querying\u2026") : QString();
    }
    if (QueryResultCount() == 0) return QStringLiteral("No match");
    return QStringLiteral("%1 of %2")
        .arg(std::max<int64_t>(current_ + 1, 1))
        .arg(QueryResultCount());
  }
  if (search_ == nullptr) return {};
  if (search_->Count() == 0) {
    return search_->Done() ? QStringLiteral("No match") : QStringLiteral("Searching\u2026");
  }
  const QString total =
      QString::number(search_->Count()) + (search_->Done() ? QString() : QStringLiteral("+"));
  return QStringLiteral("%1 of %2").arg(std::max<int64_t>(current_ + 1, 1)).arg(total);
}

void FindBar::ShowStatus() { Status->setText(StatusText()); }

}  // namespace vantory
