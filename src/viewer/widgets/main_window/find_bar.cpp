// The find bar: searches the whole document as the user types.
#include "main_window/find_bar.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include "app/error_guard.h"
#include "find/text_matcher.h"
#include "text/display_format.h"
#include "view/document_view.h"

namespace vantory {

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
  BuildControls();
  ConnectControls();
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
  Status = new QLabel(this);
  Status->setMinimumWidth(120);
  layout->addWidget(Edit, 1);
  layout->addWidget(PreviousButton);
  layout->addWidget(NextButton);
  layout->addWidget(MatchCaseBox);
  layout->addWidget(Status);
  // Clicking a step button leaves the focus in the text, where Enter steps on.
  PreviousButton->setFocusPolicy(Qt::NoFocus);
  NextButton->setFocusPolicy(Qt::NoFocus);
}

void FindBar::ConnectControls() {
  connect(Edit, &QLineEdit::textChanged, this, &FindBar::Restart);
  connect(MatchCaseBox, &QCheckBox::toggled, this, &FindBar::Restart);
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

void FindBar::Follow(DocumentView& view) {
  connect(&view, &DocumentView::DocumentChanged, this, [this, &view] {
    SetDocument(view.Document() == nullptr ? nullptr : &view.Document()->Root());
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

std::optional<SearchMatch> FindBar::CurrentMatch() const {
  if (search_ == nullptr || current_ < 0) return std::nullopt;
  return search_->Match(current_);
}

int64_t FindBar::MatchCount() const noexcept { return search_ ? search_->Count() : 0; }
bool FindBar::Counting() const noexcept { return search_ != nullptr && !search_->Done(); }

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
  current_ = -1;
  if (root_ != nullptr && !Edit->text().isEmpty()) {
    ValueMatcher matcher(TextMatcher(Edit->text(), MatchCase()), DisplayFormat::FromUserLocale());
    search_ = std::make_unique<DocumentSearch>(*root_, std::move(matcher));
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

void FindBar::Choose(int64_t index) {
  current_ = index;
  ShowStatus();
  emit MatchChosen(search_->Match(index));
}

QString FindBar::StatusText() const {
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
