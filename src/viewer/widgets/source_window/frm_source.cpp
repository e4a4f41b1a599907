// The source window: the JSON text to load, with Clear, Paste, Format, OK and Cancel.
#include "source_window/frm_source.h"

#include <ujson/ujson.h>

#include <QTextBlock>

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "app/error_guard.h"
#include "app/fonts.h"
#include "app/message_boxes.h"
#include "app/screen_fit.h"
#include "app/wait_cursor.h"
#include "buttons/button_bar.h"
#include "buttons/button_shortcut.h"
#include "colour/syntax_palette.h"
#include "load/document_load.h"
#include "load/mime_text.h"
#include "save/atomic_save.h"
#include "source/background_format.h"
#include "source_window/large_source_view.h"
#include "source_window/large_text_history.h"
#include "source_window/memo_colours.h"
#include "source_window/memo_limits.h"
#include "source_window/source_memo.h"
#include "text/line_columns.h"
#include "text/text_conversion.h"
#include "text_pane/text_lines.h"
#include "views/text_view.h"
#include "window/app_identity.h"
#include "window/error_text.h"
#include "window/pane_width.h"

namespace vantory {
namespace {

std::string_view View(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

TfrmSource::TfrmSource(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("JSON Source"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  setSizeGripEnabled(false);

  auto* memo = new SourceMemo(this);
  memo->SetInsertHandler([this](const QMimeData& data) { return TakeLargeInsert(data); });
  Json = memo;
  Json->setFont(TextFont());
  Json->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Json->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Json->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Json->setTabChangesFocus(true);
  Json->installEventFilter(this);
  memo_limits_ = new MemoLimits(*Json);
  new MemoColours(*Json);
  large_history_ = std::make_unique<LargeTextHistory>(
      *Json->document(),
      [this](LargeTextHistory::Text text) { ReopenLargeLines(std::move(text)); });
  LargeJson = new LargeSourceView(this);
  LargeJson->hide();
  connect(LargeJson, &LargeSourceView::UndoRequested, this, GuardedSlot(this, &TfrmSource::Undo));

  Panel1 = MakeButtonBar(this);
  PngSpeedButton4 = MakeFlatButton(Panel1, QStringLiteral("Clear"),
                                   QStringLiteral(":/glyphs/clear.png"), {5, 5, 88, 30});
  PngSpeedButton5 = MakeFlatButton(Panel1, QStringLiteral("Paste"),
                                   QStringLiteral(":/glyphs/paste.png"), {95, 5, 88, 30});
  PngSpeedButton3 = MakeFlatButton(Panel1, QStringLiteral("Format"),
                                   QStringLiteral(":/glyphs/format.png"), {185, 5, 88, 30});
  PngSpeedButton6 = MakeFlatButton(Panel1, QStringLiteral("Save As"), QString(), {275, 5, 88, 30});
  PngSpeedButton2 = MakeFlatButton(Panel1, QStringLiteral("OK"), QStringLiteral(":/glyphs/ok.png"),
                                   {575, 5, 88, 30});
  PngSpeedButton1 = MakeFlatButton(Panel1, QStringLiteral("Cancel"),
                                   QStringLiteral(":/glyphs/cancel.png"), {665, 5, 88, 30});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Json, 1);
  layout->addWidget(LargeJson, 1);
  layout->addWidget(Panel1);

  connect(PngSpeedButton3, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmSource::PngSpeedButton3Click));
  connect(PngSpeedButton2, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmSource::PngSpeedButton2Click));
  connect(PngSpeedButton1, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmSource::PngSpeedButton1Click));
  connect(PngSpeedButton5, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmSource::PngSpeedButton5Click));
  connect(PngSpeedButton4, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmSource::PngSpeedButton4Click));
  connect(PngSpeedButton6, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmSource::PngSpeedButton6Click));

  GiveShortcuts();
  resize(760, 505);
  Json->setFocus();
}

TfrmSource::~TfrmSource() = default;

// The buttons take no focus, so the keyboard reaches them through these.
// Escape cancels as in any dialog.
void TfrmSource::GiveShortcuts() {
  GiveShortcut(*PngSpeedButton2,
               {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
               *this);
  GiveShortcut(*PngSpeedButton4, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)}, *this);
  GiveShortcut(*PngSpeedButton5, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}, *this);
  GiveShortcut(*PngSpeedButton3, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, *this);
  GiveShortcut(*PngSpeedButton6, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, *this);
  PngSpeedButton1->setToolTip(
      QStringLiteral("Cancel (%1)")
          .arg(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)));
}

int TfrmSource::ShowModal(const QWidget& owner) {
  if (!placed_) {
    // Not shown yet, so our frame is unknown: take the owner's frame margins for ours.
    const QSize owner_frame_extra = owner.frameGeometry().size() - owner.size();
    move(CentredPosition(owner.frameGeometry(), size() + owner_frame_extra));
    placed_ = true;
    FitToScreen(*this, FrameMargins(owner));
  } else {
    FitToScreen(*this, FrameMargins(*this));
  }
  if (ShowsLargeText()) {
    LargeJson->View->setFocus();
  } else {
    Json->setFocus();
  }
  return exec();
}

QString TfrmSource::Text() const {
  return ShowsLargeText() ? FromDocumentText(LargeJson->Text()) : Json->toPlainText();
}

std::string TfrmSource::TextBytes() const {
  // The parser reads LF and CR LF alike, so the memo's LF line ends need no widening.
  return ShowsLargeText() ? LargeJson->Text() : ToDocumentText(Json->toPlainText());
}

void TfrmSource::PngSpeedButton6Click() {
  QFileDialog dialog(this, QStringLiteral("Save As"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("JSON (*.json)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("json"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    SaveTextAs(dialog.selectedFiles().front());
  }
}

bool TfrmSource::SaveTextAs(const QString& path) {
  const WaitCursor wait;
  const std::string text = TextBytes();
  const SaveResult result =
      SaveAtomically(path, [&text](const ujson::TextSink& sink) { return sink(text); });
  if (!result.saved) {
    MessageBoxes::Show(
        this,
        {MessageBoxes::Icon::kError, ApplicationTitle(),
         QStringLiteral("%1 was not saved.").arg(QDir::toNativeSeparators(path)), result.error});
  }
  return result.saved;
}

bool TfrmSource::ShowsLargeText() const { return !LargeJson->isHidden(); }

QByteArray TfrmSource::SharedTextBytes() const {
  if (!ShowsLargeText() || pasted_bytes_.isNull() || View(pasted_bytes_) != LargeJson->Text()) {
    return {};
  }
  return pasted_bytes_;
}

void TfrmSource::Undo() {
  if (Formatting()) return;
  if (ShowsLargeText()) {
    UndoLargeText();
  } else {
    Json->undo();
  }
}

void TfrmSource::PngSpeedButton3Click() {
  if (Formatting()) return;
  if (ShowsLargeText() && LargeJson->Text().size() > background_format_bytes_) {
    if (std::shared_ptr<const std::string> text = LargeJson->SharedText()) {
      StartFormat(std::move(text));
      return;
    }
  }
  FormatNow();
}

void TfrmSource::FormatNow() {
  const WaitCursor wait;
  std::string indented;
  {
    QByteArray memo_bytes;
    if (!ShowsLargeText()) memo_bytes = DocumentBytes(Json->toPlainText());
    const std::string_view text = ShowsLargeText() ? LargeJson->Text() : View(memo_bytes);
    const LoadResult result = ParseDocumentText(text, {}, TopLevel::kObject);
    if (result.failure) {
      ReportFormatFailure(text, *result.failure);
      return;
    }
    indented = result.document->AsIndentedText(2);
  }
  PutText(std::move(indented));
}

void TfrmSource::StartFormat(std::shared_ptr<const std::string> text) {
  format_ = std::make_unique<BackgroundFormat>(std::move(text), large_threshold_);
  connect(format_.get(), &BackgroundFormat::Finished, this,
          GuardedSlot(this, &TfrmSource::FinishFormat), Qt::QueuedConnection);
  ShowFormatBusy(true);
  format_->Start();
}

void TfrmSource::FinishFormat() {
  // A call queued by a format already cancelled finds another one, or none.
  if (format_ == nullptr || format_->Running()) return;
  FormatOutcome outcome = format_->TakeOutcome();
  format_.reset();
  ShowFormatBusy(false);
  if (outcome.error) {
    ShowErrorBox(outcome.error);
  } else if (outcome.failure) {
    // Nothing could change the text meanwhile: the fault is in what is shown.
    ReportFormatFailure(LargeJson->Text(), *outcome.failure);
  } else if (outcome.lines) {
    const WaitCursor wait;
    ShowLargeLines(std::move(outcome.lines));
  } else if (outcome.indented) {
    const WaitCursor wait;
    PutText(std::move(*outcome.indented));
  }
}

void TfrmSource::CancelFormat() {
  if (format_ == nullptr) return;
  format_.reset();  // stops at its next check and waits for that
  ShowFormatBusy(false);
}

void TfrmSource::ShowFormatBusy(bool busy) {
  for (QToolButton* button : {PngSpeedButton2, PngSpeedButton3, PngSpeedButton4, PngSpeedButton5}) {
    button->setEnabled(!busy);
  }
  if (busy) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

void TfrmSource::ReportFormatFailure(std::string_view text, const LoadFailure& failure) {
  if (failure.syntax) {
    ShowInvalidJsonWarning(this, FailureDetails(failure));
  } else {
    MessageBoxes::Show(this,
                       {MessageBoxes::Icon::kError, ApplicationTitle(),
                        ErrorBoxText(ToDocumentText(failure.message)), FailureDetails(failure)});
  }
  MarkFault(text, failure);
}

void TfrmSource::ShowFault(std::string_view text, const LoadFailure& failure) {
  if (!Holds(text)) {
    PutText(std::string(text));
    if (!ShowsLargeText()) {
      const QByteArray shown = DocumentBytes(Json->toPlainText());
      // Line ends may have changed on the way in; the fault is looked for in what
      // is shown, as OK would find it.
      const LoadResult again = ParseDocumentText(View(shown), {}, TopLevel::kObject);
      if (again.failure) {
        MarkFault(View(shown), *again.failure);
        return;
      }
    }
  }
  MarkFault(text, failure);
}

void TfrmSource::ShowText(std::string text) {
  if (!Holds(text)) PutText(std::move(text));
}

bool TfrmSource::Holds(std::string_view text) const {
  if (ShowsLargeText()) return LargeJson->Text() == text;
  return text.size() <= large_threshold_ && View(DocumentBytes(Json->toPlainText())) == text;
}

void TfrmSource::MarkFault(std::string_view text, const LoadFailure& failure) {
  if (!failure.offset) return;
  if (ShowsLargeText()) {
    LargeJson->MarkFault(*failure.offset);
  } else {
    MarkMemoFault(text, failure);
  }
}

void TfrmSource::MarkMemoFault(std::string_view text, const LoadFailure& failure) {
  const TextPoint& point = failure.point;
  const QTextBlock block = Json->document()->findBlockByNumber(static_cast<int>(point.line - 1));
  if (!block.isValid()) return;
  const std::size_t line_end = text.find_first_of("\r\n", point.line_start);
  const std::string_view line = text.substr(point.line_start, line_end == std::string_view::npos
                                                                  ? std::string_view::npos
                                                                  : line_end - point.line_start);
  const std::size_t column =
      Utf16Column(line, *failure.offset - point.line_start, ujson::ActiveCodePage());
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + std::min(static_cast<int>(column), block.length() - 1));
  Json->setTextCursor(cursor);
  QTextEdit::ExtraSelection mark;
  mark.cursor = cursor;
  // The error mark's colour keeps every syntax colour over it readable.
  mark.format.setBackground(SyntaxPalette::For(palette()).error_mark);
  mark.format.setProperty(QTextFormat::FullWidthSelection, true);
  Json->setExtraSelections({mark});
  Json->ensureCursorVisible();
}

void TfrmSource::PngSpeedButton2Click() { done(kOkResult); }

void TfrmSource::PngSpeedButton1Click() { done(kCancelResult); }

void TfrmSource::PngSpeedButton5Click() {
  if (Formatting()) return;
  const WaitCursor wait;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QByteArray bytes = data != nullptr ? MimeUtf8Text(*data) : QByteArray();
  if (static_cast<std::size_t>(bytes.size()) > large_threshold_) {
    ShowLargeText(DocumentTextFromUtf8(bytes));
    // Kept, not copied: the clipboard holds the same bytes.
    if (ujson::ActiveCodePage() == ujson::CodePage::kUtf8) pasted_bytes_ = bytes;
  } else {
    ReplaceText(QString::fromUtf8(bytes));
  }
}

void TfrmSource::PngSpeedButton4Click() {
  if (!Formatting()) ReplaceText(QString());
}

void TfrmSource::reject() { done(kCancelResult); }

void TfrmSource::done(int result) {
  CancelFormat();
  QDialog::done(result);
}

bool TfrmSource::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Json && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmSource::PutText(std::string text) {
  if (text.size() > large_threshold_) {
    ShowLargeText(std::move(text));
  } else {
    ReplaceText(EditorTextFromDocument(text));
  }
}

void TfrmSource::ReplaceText(const QString& text) {
  Json->setExtraSelections({});
  if (!ShowsLargeText()) {
    memo_limits_->ReplaceAll(text);
    return;
  }
  pasted_bytes_ = QByteArray();
  // One step of the memo's history, which brings the large view back.
  QAbstractUndoItem* leave_large = large_history_->Close(LargeJson->SharedLines());
  LargeJson->Clear();
  ShowMemo();
  memo_limits_->ReplaceAll(text, leave_large);
}

void TfrmSource::ShowLargeText(std::string text) {
  ShowLargeLines(std::make_shared<const TextLines>(std::move(text)));
}

void TfrmSource::ShowLargeLines(std::shared_ptr<const TextLines> lines) {
  if (ShowsLargeText()) {
    large_history_->Keep(LargeJson->SharedLines());
    LargeJson->Clear();
  } else {
    large_history_->Open();  // the memo keeps its text and history under the large view
  }
  ReopenLargeLines(std::move(lines));
}

void TfrmSource::ReopenLargeLines(std::shared_ptr<const TextLines> lines) {
  pasted_bytes_ = QByteArray();
  if (!ShowsLargeText()) {
    Json->hide();
    LargeJson->show();
    // The view takes its size first: rows laid out for another width would be
    // laid out again at once.
    layout()->activate();
  }
  LargeJson->SetLines(std::move(lines));
  LargeJson->View->setFocus();
}

void TfrmSource::UndoLargeText() {
  pasted_bytes_ = QByteArray();
  if (LargeTextHistory::Text earlier = large_history_->TakeLast()) {
    LargeJson->SetLines(std::move(earlier));
    return;
  }
  if (!large_history_->ReachesMemo()) return;
  LargeJson->Clear();
  ShowMemo();
  // What the memo could redo led to the large view, which is gone.
  Json->document()->clearUndoRedoStacks(QTextDocument::RedoStack);
}

void TfrmSource::ShowMemo() {
  LargeJson->hide();
  Json->show();
  Json->setFocus();
}

bool TfrmSource::TakeLargeInsert(const QMimeData& data) {
  const QByteArray bytes = MimeUtf8Text(data);
  if (static_cast<std::size_t>(bytes.size()) <= large_threshold_) {
    const QString text = QString::fromUtf8(bytes);
    memo_limits_->PrepareInsert(text);
    if (data.hasText()) return false;  // the memo inserts it its own way
    Json->insertPlainText(text);
    return true;
  }
  const WaitCursor wait;
  // As an insertion at the caret would have left the memo's text.
  const QTextCursor caret = Json->textCursor();
  const QString memo = Json->toPlainText();
  const std::string before = ToDocumentText(memo.left(caret.selectionStart()));
  const std::string after = ToDocumentText(memo.mid(caret.selectionEnd()));
  std::string inserted = DocumentTextFromUtf8(bytes);
  if (before.empty() && after.empty()) {
    ShowLargeText(std::move(inserted));
  } else {
    ShowLargeText(before + inserted + after);
  }
  return true;
}

}  // namespace vantory
