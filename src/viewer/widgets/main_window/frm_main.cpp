// The main window: the tool bar ("Source" and the other commands), and the tree,
// list and text panes.
#include "main_window/frm_main.h"

#include <ujson/exceptions.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "app/copy_progress.h"
#include "app/error_guard.h"
#include "app/fonts.h"
#include "app/message_boxes.h"
#include "app/save_progress.h"
#include "app/screen_fit.h"
#include "app/wait_cursor.h"
#include "buttons/button_bar.h"
#include "document/parsed_document.h"
#include "lines/document_lines.h"
#include "lines/shown_lines.h"
#include "load/background_load.h"
#include "load/document_loader.h"
#include "load/mime_text.h"
#include "load/recent_files.h"
#include "main_window/copy_commands.h"
#include "main_window/dock_row.h"
#include "main_window/files/file_source_text.h"
#include "main_window/files/follow_commands.h"
#include "main_window/files/reload_bar.h"
#include "main_window/files/save_commands.h"
#include "main_window/files/watch_commands.h"
#include "main_window/find/find_bar.h"
#include "main_window/find/query_results_panel.h"
#include "main_window/find/result_line_marks.h"
#include "main_window/keyboard_start.h"
#include "main_window/list_pane.h"
#include "main_window/navigation/all_containers_option.h"
#include "main_window/navigation/caret_path_link.h"
#include "main_window/navigation/history_commands.h"
#include "main_window/navigation/pane_links.h"
#include "main_window/navigation/path_summary.h"
#include "main_window/pane_splitter.h"
#include "main_window/reading_settings.h"
#include "main_window/tool_bar_buttons.h"
#include "main_window/window_state.h"
#include "model/clipped_rows.h"
#include "model/compact_size.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "source_window/frm_source.h"
#include "source_window/large_source_view.h"
#include "table/record_table_view.h"
#include "text/text_conversion.h"
#include "views/branch_line_style.h"
#include "views/count_caption_delegate.h"
#include "views/elided_label.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"
#include "window/app_identity.h"
#include "window/error_text.h"

namespace vantory {
namespace {

constexpr QSize kIconSize(20, 20);

LazyTreeView* MakeElements(ElementTreeModel* model) {
  auto* tree = new LazyTreeView;
  tree->setModel(model);
  tree->setHeaderHidden(true);
  tree->setIndentation(23);
  tree->setRootIsDecorated(true);
  tree->setIconSize(kIconSize);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Captions are no data to edit, and deep nodes are reached by scrolling sideways.
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  new KeyboardStart(*tree);
  tree->setItemDelegate(new CountCaptionDelegate(tree));
  tree->setStyle(new BranchLineStyle(tree));
  return tree;
}

const QString kKeepSelectionSetting = QStringLiteral("View/KeepSelectionVisible");

// The tree hides its selection while it has no focus, unless the user asks
// to keep it in sight; then it takes the inactive highlight as the list does.
void ShowTreeSelectionWithoutFocus(QWidget& tree, bool show) {
  const QPalette standard = QApplication::palette(&tree);
  QPalette palette = tree.palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   show ? standard.color(QPalette::Inactive, QPalette::Highlight)
                        : standard.color(QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   show ? standard.color(QPalette::Inactive, QPalette::HighlightedText)
                        : standard.color(QPalette::Text));
  tree.setPalette(palette);
}

LazyTreeView* MakeValues(ValueListModel* model) {
  auto* list = new LazyTreeView;
  list->setModel(model);
  list->setRootIsDecorated(false);
  list->setIconSize(kIconSize);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setItemDelegate(new CountCaptionDelegate(list));
  new KeyboardStart(*list);
  QHeaderView* header = list->header();
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setSortIndicatorShown(false);
  header->setStretchLastSection(true);
  header->resizeSection(ValueListModel::kKeyColumn, 100);
  return list;
}

TextView* MakeJson() {
  auto* text = new TextView;
  text->setFont(TextFont());
  return text;
}

const QString kFileFilters =
    QStringLiteral("JSON (*.json *.jsonl *.ndjson *.geojson *.json5 *.jsonc);;All files (*)");

// The local files among dropped URLs.
QStringList DroppedFiles(const QMimeData& data) {
  QStringList files;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent),
      view_(new DocumentView(this)),
      loader_(new DocumentLoader(*view_, this)),
      values_model_(new ValueListModel(this)),
      clipboard_(*this),
      file_text_(std::make_unique<FileSourceText>()) {
  setWindowTitle(ApplicationTitle());
  setFont(WindowFont());

  Panel1 = MakeButtonBar(this);
  PngSpeedButton1 = MakeFlatButton(Panel1, QStringLiteral("Source"),
                                   QStringLiteral(":/glyphs/source.png"), {5, 5, 91, 30});
  connect(PngSpeedButton1, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmMain::PngSpeedButton1Click));

  BuildPanes();
  Reading = new ReadingSettings(*Elements, *Values, *Json, this);
  BuildStatusBar();
  Find = new FindBar(this);
  Find->hide();
  // F3 belongs to the window's Find Next, so it works wherever the focus is.
  Find->NextShortcut->setEnabled(false);
  Find->PreviousShortcut->setEnabled(false);
  connect(Find, &FindBar::Closed, Elements, qOverload<>(&QWidget::setFocus));
  // In this order: the window fills the panes for a new document or node, the
  // links point into them, and only then may the find bar go to a match.
  connect(view_, &DocumentView::DocumentChanged, this,
          GuardedSlot(this, &TfrmMain::DocumentChanged));
  connect(view_, &DocumentView::NodeChanged, this, GuardedSlot(this, &TfrmMain::NodeChanged));
  links_ = new PaneLinks(*view_, *Elements, *Values, *Json, *PathLabel, this);
  Find->Follow(*view_);
  history_ = new HistoryCommands(*view_, *this);
  new CaretPathLink(*view_, *Json, this);
  QueryResults = new QueryResultsPanel(*Find, clipboard_, this);
  QueryResults->hide();
  new ResultLineMarks(*view_, *Find, *Json, this);
  connect(Find, &FindBar::QueryResultsChanged, this, [this] {
    view_->Tree().SetMarks(Find->Query().Results());
    values_model_->SetMarks(Find->Query().Results());
    Elements->viewport()->update();
    Values->viewport()->update();
  });
  Json->UseClipboard(clipboard_);
  copies_ = new CopyCommands(*view_, *Elements, *Values, *Json, clipboard_, this);
  copies_->SetTreeMenuTail([this](QMenu& menu) {
    menu.addAction(QStringLiteral("Expand all"), &menu,
                   [this] { Guarded([this] { links_->ExpandAll(); }); });
    menu.addAction(QStringLiteral("Collapse all"), &menu,
                   [this] { Guarded([this] { links_->CollapseAll(); }); });
  });
  ConnectLoader();
  saves_ = new SaveCommands(*view_, *this, *SaveProgressBar, this);
  FileChangedBar = new ReloadBar(this);
  watches_ = new WatchCommands(*view_, *loader_, *FileChangedBar, this);
  follows_ = new FollowCommands(*view_, *loader_, *watches_, *StatusBar, this);
  connect(view_, &DocumentView::DocumentGrew, this, GuardedSlot(this, &TfrmMain::TopGrew));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(Panes, 1);
  layout->addWidget(QueryResults);
  layout->addWidget(Find);
  layout->addWidget(FileChangedBar);
  layout->addWidget(StatusBar);
  BuildMenus();
  BuildToolButtons();
  layout->setMenuBar(MainMenu);
  setAcceptDrops(true);

  move(275, 275);
  resize(920, 455);
  FitToScreen(*this, FrameMargins(*this));
  Elements->setFocus();
}

void TfrmMain::BuildToolButtons() {
  auto* tools = new ToolBarButtons(
      *Panel1, PngSpeedButton1->geometry().right() + 1 + ToolBarButtons::kButtonGap);
  tools->Add(*OpenAction, QStringLiteral("Open"), QStringLiteral("open"));
  tools->Add(*ReloadAction, QStringLiteral("Reload"), QStringLiteral("reload"));
  tools->Add(*history_->BackAction, QStringLiteral("Back"), QStringLiteral("back"));
  tools->Add(*history_->ForwardAction, QStringLiteral("Forward"), QStringLiteral("forward"));
  tools->Add(*FindAction, QStringLiteral("Find"), QStringLiteral("find"));
}

void TfrmMain::BuildStatusBar() {
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  LoadProgress = new QProgressBar(StatusBar);
  LoadProgress->setMaximumWidth(200);
  LoadProgress->hide();
  CancelLoadButton = new QToolButton(StatusBar);
  CancelLoadButton->setText(QStringLiteral("Cancel"));
  CancelLoadButton->hide();
  connect(CancelLoadButton, &QToolButton::clicked, this, &TfrmMain::CancelLoad);
  StatusBar->addPermanentWidget(LoadProgress);
  StatusBar->addPermanentWidget(CancelLoadButton);
  CopyProgressBar = new CopyProgress(clipboard_, StatusBar);
  StatusBar->addPermanentWidget(CopyProgressBar);
  SaveProgressBar = new SaveProgress(StatusBar);
  StatusBar->addPermanentWidget(SaveProgressBar);
  // A long path is cut in the middle rather than widening the window.
  PathLabel = new ElidedLabel(StatusBar);
  PathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  StatusBar->addWidget(PathLabel, 1);
  Summary = new PathSummary(*view_, StatusBar);
  StatusBar->addWidget(Summary);
}

void TfrmMain::ConnectLoader() {
  connect(loader_, &DocumentLoader::Started, this, &TfrmMain::ShowLoadStarted);
  connect(loader_, &DocumentLoader::Progress, this, &TfrmMain::ShowProgress);
  connect(loader_, &DocumentLoader::Ended, this, &TfrmMain::ShowLoadEnded);
  connect(loader_, &DocumentLoader::Cancelled, this,
          [this] { StatusBar->showMessage(QStringLiteral("Loading cancelled."), 5000); });
  connect(loader_, &DocumentLoader::OutOfMemory, this, [this] {
    MessageBoxes::Show(
        this, {MessageBoxes::Icon::kError, ApplicationTitle(), ErrorBoxText(kOutOfMemoryMessage)});
  });
  connect(loader_, &DocumentLoader::FileFailed, this,
          GuardedSlot(this, &TfrmMain::ReportFileFailure));
  connect(loader_, &DocumentLoader::TextFailed, this,
          GuardedSlot(this, &TfrmMain::ReportLoadFailure));
  connect(loader_, &DocumentLoader::Error, this, &ShowErrorBox);
  connect(loader_, &DocumentLoader::Noted, this,
          [this](const QString& note) { StatusBar->showMessage(note, 10000); });
}

TfrmMain::~TfrmMain() {
  // Nothing may point into the document once it is gone.
  ClearPanes();
  view_->Release();
}

void TfrmMain::SetSourceWindow(TfrmSource* source) {
  frmSource = source;
  if (source == nullptr) return;
  Reading->AddSourceWidget(*source->Json);
  Reading->AddSourceWidget(*source->LargeJson->View);
}

void TfrmMain::BuildPanes() {
  Panes = new DockRow(this);
  Elements = MakeElements(&view_->Tree());
  Values = MakeValues(values_model_);
  Json = MakeJson();
  Splitter1 = Panes->AddLeftPane(Elements, 256);
  list_pane_ = new ListPane(*Values, *view_, clipboard_);
  connect(list_pane_, &ListPane::Note, this,
          [this](const QString& text) { StatusBar->showMessage(text, 5000); });
  Splitter2 = Panes->AddLeftPane(list_pane_, 302);
  Panes->SetFillPane(Json);
  setTabOrder(Elements, Json);
  setTabOrder(Json, Values);
  setTabOrder(Values, &list_pane_->Records().Table());

  connect(Elements->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          GuardedSlot(this, &TfrmMain::SelectionChanged));
}

void TfrmMain::SelectionChanged(const QItemSelection& selected) {
  const QModelIndexList nodes = selected.indexes();
  if (!nodes.isEmpty()) {
    view_->SelectNode(view_->Tree().NodeOf(nodes.front()));
  } else if (!Elements->selectionModel()->hasSelection()) {
    view_->SelectNode(-1);
  }
}

void TfrmMain::NodeChanged(int32_t node) {
  // A copy of the node left behind is no longer wanted.
  clipboard_.Cancel();
  ElementsChange(view_->Tree().IndexOfNode(node));
}

void TfrmMain::ElementsChange(const QModelIndex& node) {
  values_model_->Clear();
  list_pane_->ShowValue(nullptr);
  if (!node.isValid() || view_->Shown() == nullptr || view_->Node() < 0) return;
  const ValueHandle value = view_->NodeHandle();
  const WaitCursor wait;
  ShowNodeText(value);
  values_model_->SetContainer(view_->Shown(), value);
  list_pane_->ShowNode();
  const QString clipped = ClippedRowsNote(view_->Shown()->Count(value));
  if (!clipped.isEmpty()) StatusBar->showMessage(clipped, 10000);
}

void TfrmMain::TopGrew() {
  if (view_->Node() != 0) return;
  const ValueHandle top = view_->NodeHandle();
  values_model_->GrowTo(view_->Shown(), top);
  if (list_pane_->ShowsTable()) list_pane_->ShowNode();
  // The text's count starts again; the place and the caret in it stay, since
  // the text only grew at its end.
  const int scrolled = Json->verticalScrollBar()->value();
  const TextPosition cursor = Json->CursorPosition();
  const TextPosition anchor =
      cursor == Json->SelectionStart() ? Json->SelectionEnd() : Json->SelectionStart();
  ShowNodeText(top);
  Json->Select(anchor, cursor);
  Json->verticalScrollBar()->setValue(scrolled);
}

void TfrmMain::ShowNodeText(ValueHandle value) {
  const std::shared_ptr<const ShownDocument>& shown = view_->SharedShown();
  // Lines are made as the pane shows them: the root of a huge document costs
  // what a small node does. The root of a sequence shows its values in turn.
  const bool sequence = shown->IsSequence() && value == shown->Root();
  // The indented text is never shorter than the compact one (a sequence's
  // values are counted with wider breaks, so it has no such bound); an
  // indexed value's own text is about as long, and known at once.
  TextView::WholeTextBytes whole_bytes;
  if (!sequence) {
    whole_bytes = [shown, value] {
      if (const std::optional<std::size_t> spanned = shown->SpannedBytes(value)) {
        return static_cast<qint64>(*spanned);
      }
      return static_cast<qint64>(CompactSize::Of(ParsedDocument::ValueOf(value)));
    };
  }
  const ujson::TZAbstractObject* parsed =
      shown->Parsed() != nullptr ? ParsedDocument::ValueOf(value) : nullptr;
  Json->SetLines(
      MakeNodeLines(*shown, value, view_->LineIndex(), view_->IndexedLines()),
      parsed != nullptr ? DocumentLinesFor(FDocument(), parsed) : ShownLinesFor(shown, value),
      std::move(whole_bytes));
}

void TfrmMain::PngSpeedButton1Click() {
  if (frmSource == nullptr) return;
  file_text_->Offer(*view_, *frmSource);
  if (view_->Indexed()) {
    StatusBar->showMessage(QStringLiteral("The file is too large for the source window."), 5000);
  }
  if (frmSource->ShowModal(*this) != kOkResult) return;
  const WaitCursor wait;
  // Emptied before the memo is read, so the old document and the new text never meet.
  ReleaseDocument();
  LoadSourceText();
}

void TfrmMain::LoadSourceText() {
  QByteArray shared = frmSource->SharedTextBytes();
  if (shared.isNull() || !loader_->InBackground(static_cast<std::size_t>(shared.size()))) {
    LoadDocumentBytes(frmSource->TextBytes());
    return;
  }
  ReleaseDocument();
  loader_->LoadSharedText(std::move(shared), TopLevel::kObject);
}

void TfrmMain::LoadDocument(const QString& text) { LoadDocumentBytes(ToDocumentText(text)); }

void TfrmMain::LoadDocumentBytes(std::string text) {
  ReleaseDocument();
  const WaitCursor wait;
  loader_->LoadText(std::move(text), {}, TopLevel::kObject);
}

bool TfrmMain::OpenFile(const QString& path) {
  const WaitCursor wait;
  return loader_->OpenFile(path);
}

void TfrmMain::OpenStandardInput() { loader_->OpenStream(stdin); }

bool TfrmMain::LoadDroppedText(const QString& text) {
  return loader_->LoadText(ToDocumentText(text));
}

void TfrmMain::PasteDocument() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr || !HasMimeText(*data)) {
    StatusBar->showMessage(QStringLiteral("The clipboard holds no text."), 5000);
    return;
  }
  const WaitCursor wait;
  loader_->LoadText(DocumentTextFromUtf8(MimeUtf8Text(*data)));
}

void TfrmMain::SetIndexThreshold(std::size_t bytes) noexcept { loader_->SetIndexThreshold(bytes); }

void TfrmMain::SetBackgroundThreshold(std::size_t bytes) noexcept {
  loader_->SetBackgroundThreshold(bytes);
}

bool TfrmMain::Loading() const noexcept { return loader_->Loading(); }

void TfrmMain::ShowLoadStarted() {
  LoadProgress->setRange(0, 0);
  LoadProgress->show();
  CancelLoadButton->show();
}

void TfrmMain::ShowLoadEnded() {
  LoadProgress->hide();
  CancelLoadButton->hide();
}

void TfrmMain::ShowProgress(qint64 done, qint64 total) {
  if (total <= 0) return;
  // Megabytes, so that a file over 2 GB still fits the bar's int range.
  LoadProgress->setRange(0, static_cast<int>(total >> 20) + 1);
  LoadProgress->setValue(static_cast<int>(done >> 20));
}

void TfrmMain::CancelLoad() { loader_->Cancel(); }

void TfrmMain::ReloadFile() {
  if (CurrentFile().isEmpty()) return;
  const WaitCursor wait;
  loader_->ReloadFile(CurrentFile());
}

void TfrmMain::ShowOpenDialog() {
  const QString start = CurrentFile().isEmpty() ? QString() : QFileInfo(CurrentFile()).path();
  OpenFiles(QFileDialog::getOpenFileNames(this, QStringLiteral("Open JSON"), start, kFileFilters));
}

void TfrmMain::OpenFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  if (paths.size() > 1) emit FilesForNewWindows(paths.mid(1));
  OpenFile(paths.front());
}

void TfrmMain::DocumentChanged() {
  // The tree is the view's; what the other panes show is the window's to drop.
  ClearPanes();
  UpdateTitle();
  if (view_->Shown() == nullptr) return;
  Elements->expand(view_->TopIndex());
  const QString& file = CurrentFile();
  if (!file.isEmpty()) {
    QSettings settings;
    RecentFiles(settings).Add(file);
    RebuildRecentMenu();
  }
}

void TfrmMain::ReportLoadFailure(const LoadFailure& failure, const std::string& text) {
  if (watches_->TakeFailure(FailureDetails(failure))) return;
  if (!failure.syntax) {
    // A conversion error keeps its own message and box, and says where it happened.
    MessageBoxes::Show(this,
                       {MessageBoxes::Icon::kError, ApplicationTitle(),
                        ErrorBoxText(ToDocumentText(failure.message)), FailureDetails(failure)});
    return;
  }
  // A file too large for the source window shows its excerpt alone; a text that
  // came from the source window is still there.
  const bool can_show_source = frmSource != nullptr && !text.empty() &&
                               (text.size() <= kMaxSourceWindowBytes || frmSource->Holds(text));
  if (ShowInvalidJsonWarning(this, FailureDetails(failure), can_show_source)) {
    frmSource->ShowFault(text, failure);
    file_text_->Forgo(*view_);
    if (frmSource->ShowModal(*this) == kOkResult) {
      ReleaseDocument();
      LoadSourceText();
    }
  }
}

void TfrmMain::ReportFileFailure(const QString& file, const QString& reason) {
  if (watches_->TakeFailure(reason)) return;
  const QString name = file == QStringLiteral("-") ? QStringLiteral("standard input") : file;
  MessageBoxes::Show(this, {MessageBoxes::Icon::kError, ApplicationTitle(),
                            QStringLiteral("Cannot open %1").arg(name), reason});
  if (file != QStringLiteral("-") && !QFileInfo::exists(file)) {
    QSettings settings;
    RecentFiles(settings).Remove(file);
    RebuildRecentMenu();
  }
}

void TfrmMain::UpdateTitle() {
  // Only a file can be read again.
  ReloadAction->setEnabled(!CurrentFile().isEmpty());
  setWindowTitle(CurrentFile().isEmpty() ? ApplicationTitle()
                                         : QFileInfo(CurrentFile()).fileName() +
                                               QStringLiteral(" \u2014 ") + ApplicationTitle());
}

QModelIndex TfrmMain::AddElementNode(const QString& caption, const ujson::TZAbstractObject& value) {
  // Only a value of the document shown has a handle to walk.
  if (view_->Shown() == nullptr) return {};
  return view_->Tree().SetDocument(caption, *view_->Shown(), ParsedDocument::HandleOf(&value));
}

void TfrmMain::OpenFind() { Find->Open(); }

void TfrmMain::CopySelection() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == Json) {
    Json->Copy();
    return;
  }
  if (focus == Values) {
    copies_->CopyCurrentRow();
    return;
  }
  if (focus == Elements) copies_->CopySelectedNode();
  if (focus == &list_pane_->Records().Table()) list_pane_->Records().CopyRows(Delimiter::kTab);
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  fit_when_framed_ = true;
  FitOnceFramed();
}

void TfrmMain::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitOnceFramed();
}

void TfrmMain::FitOnceFramed() {
  // The frame is known only once the window manager has framed the window; a
  // large scale factor or a small screen can leave its bottom off the screen.
  if (!fit_when_framed_ || frameGeometry() == geometry()) return;
  fit_when_framed_ = false;
  FitToScreen(*this, FrameMargins(*this));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  Guarded([this] {
    QSettings settings;
    SaveWindowState(settings, *this);
  });
  QWidget::closeEvent(event);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!DroppedFiles(*data).isEmpty() || data->hasText()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const QStringList files = DroppedFiles(*data);
  event->acceptProposedAction();
  Guarded([&] {
    if (!files.isEmpty()) {
      OpenFiles(files);
    } else if (data->hasText()) {
      LoadDroppedText(data->text());
    }
  });
}

void TfrmMain::BuildMenus() {
  MainMenu = new QMenuBar(this);
  QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
  NewWindowAction =
      file->addAction(QStringLiteral("&New Window"), this, [this] { emit NewWindowWanted(); });
  NewWindowAction->setShortcut(QKeySequence::New);
  OpenAction = file->addAction(QStringLiteral("&Open..."), this,
                               GuardedSlot(this, &TfrmMain::ShowOpenDialog));
  OpenAction->setShortcut(QKeySequence::Open);
  RecentMenu = file->addMenu(QStringLiteral("Open &Recent"));
  // Another window may have opened a file since.
  connect(file, &QMenu::aboutToShow, this, GuardedSlot(this, &TfrmMain::RebuildRecentMenu));
  ReloadAction =
      file->addAction(QStringLiteral("Re&load"), this, GuardedSlot(this, &TfrmMain::ReloadFile));
  ReloadAction->setShortcut(QKeySequence(Qt::Key_F5));
  ReloadAction->setEnabled(false);
  saves_->AddActions(*file);
  file->addSeparator();
  SourceAction = file->addAction(QStringLiteral("&Source..."), this,
                                 GuardedSlot(this, &TfrmMain::PngSpeedButton1Click));
  SourceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  PngSpeedButton1->setToolTip(
      QStringLiteral("Source (%1)")
          .arg(SourceAction->shortcut().toString(QKeySequence::NativeText)));
  file->addSeparator();
  // Every window closes, each keeping its own state.
  QAction* quit = file->addAction(QStringLiteral("&Quit"), this, &QApplication::closeAllWindows);
  quit->setShortcut(QKeySequence::Quit);

  QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
  CopyAction =
      edit->addAction(QStringLiteral("&Copy"), this, GuardedSlot(this, &TfrmMain::CopySelection));
  CopyAction->setShortcut(QKeySequence::Copy);
  CopyPathAction = edit->addAction(QStringLiteral("Copy &Path"), this, [this] {
    Guarded([this] { copies_->CopyShown(CopyKind::kPath); });
  });
  CopyPathAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  // Text fields of this window take Ctrl+V first, as their own paste.
  PasteAction =
      edit->addAction(QStringLiteral("&Paste"), this, GuardedSlot(this, &TfrmMain::PasteDocument));
  PasteAction->setShortcut(QKeySequence::Paste);
  edit->addSeparator();
  edit->addAction(list_pane_->CopyCsvAction);
  edit->addAction(list_pane_->CopyTsvAction);
  edit->addSeparator();
  FindAction =
      edit->addAction(QStringLiteral("&Find..."), this, GuardedSlot(this, &TfrmMain::OpenFind));
  FindAction->setShortcut(QKeySequence::Find);
  FindNextAction = edit->addAction(QStringLiteral("Find &Next"), Find, &FindBar::FindNext);
  FindNextAction->setShortcuts(QKeySequence::FindNext);
  FindPreviousAction =
      edit->addAction(QStringLiteral("Find Pre&vious"), Find, &FindBar::FindPrevious);
  FindPreviousAction->setShortcuts(QKeySequence::FindPrevious);

  QMenu* view = MainMenu->addMenu(QStringLiteral("&View"));
  ExpandAllAction = view->addAction(QStringLiteral("&Expand All"), this,
                                    [this] { Guarded([this] { links_->ExpandAll(); }); });
  CollapseAllAction = view->addAction(QStringLiteral("&Collapse All"), this,
                                      [this] { Guarded([this] { links_->CollapseAll(); }); });
  view->addSeparator();
  view->addAction(list_pane_->TableAction);
  KeepSelectionAction = view->addAction(QStringLiteral("&Keep Tree Selection Visible"));
  KeepSelectionAction->setCheckable(true);
  KeepSelectionAction->setChecked(QSettings().value(kKeepSelectionSetting, false).toBool());
  ShowTreeSelectionWithoutFocus(*Elements, KeepSelectionAction->isChecked());
  connect(KeepSelectionAction, &QAction::toggled, this, [this](bool keep) {
    Guarded([this, keep] {
      ShowTreeSelectionWithoutFocus(*Elements, keep);
      QSettings().setValue(kKeepSelectionSetting, keep);
    });
  });
  view->addSeparator();
  watches_->AddActions(*view);
  follows_->AddActions(*view);

  auto* all_containers = new AllContainersOption(*view_, *StatusBar, this);
  view->addAction(all_containers->Action);
  links_->SetShowAllContainers([all_containers] { all_containers->TurnOnForRow(); });
  view->addSeparator();
  Reading->AddActions(*view);

  view->addSeparator();
  QueryResultsAction = view->addAction(QStringLiteral("&Query Results"));
  QueryResultsAction->setCheckable(true);
  connect(QueryResultsAction, &QAction::toggled, QueryResults, &QWidget::setVisible);

  QMenu* go = MainMenu->addMenu(QStringLiteral("&Go"));
  go->addActions({history_->BackAction, history_->ForwardAction});

  QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("&About Vantory"), this, GuardedSlot(this, &TfrmMain::ShowAbout));
  RebuildRecentMenu();
}

void TfrmMain::RebuildRecentMenu() {
  RecentMenu->clear();
  QSettings settings;
  const QStringList files = RecentFiles(settings).Files();
  for (const QString& path : files) {
    RecentMenu->addAction(path, this, [this, path] { Guarded([&] { OpenFile(path); }); });
  }
  RecentMenu->setEnabled(!files.isEmpty());
}

void TfrmMain::ShowAbout() {
  QMessageBox::about(this, QStringLiteral("About Vantory"),
                     QStringLiteral("<b>Vantory %1</b><p>A viewer for JSON text.</p>")
                         .arg(QCoreApplication::applicationVersion()));
}

void TfrmMain::ClearPanes() {
  values_model_->Clear();
  list_pane_->ShowValue(nullptr);
  Json->Clear();
}

void TfrmMain::ReleaseDocument() {
  // The panes hear of it and let go of the document before it goes.
  view_->Release();
}

}  // namespace vantory
