// The main window: tool bar with "Source", and the tree, list and text panes.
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
#include <QProgressBar>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "app/error_guard.h"
#include "app/fonts.h"
#include "app/message_boxes.h"
#include "app/screen_fit.h"
#include "app/wait_cursor.h"
#include "buttons/button_bar.h"
#include "lines/document_lines.h"
#include "lines/indented_lines.h"
#include "load/background_load.h"
#include "load/document_file.h"
#include "load/mime_text.h"
#include "load/recent_files.h"
#include "main_window/dock_row.h"
#include "main_window/find_bar.h"
#include "main_window/keyboard_start.h"
#include "main_window/pane_links.h"
#include "main_window/pane_splitter.h"
#include "main_window/window_state.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "source_window/frm_source.h"
#include "text/text_conversion.h"
#include "views/branch_line_style.h"
#include "views/elided_label.h"
#include "views/elided_tip_delegate.h"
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
  tree->setItemDelegate(new ElidedTipDelegate(tree));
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
  list->setItemDelegate(new ElidedTipDelegate(list));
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

// The first local file among dropped URLs, or empty.
QString DroppedFile(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent),
      elements_model_(new ElementTreeModel(this)),
      values_model_(new ValueListModel(this)) {
  setWindowTitle(ApplicationTitle());
  setFont(WindowFont());

  Panel1 = MakeButtonBar(this);
  PngSpeedButton1 = MakeFlatButton(Panel1, QStringLiteral("Source"),
                                   QStringLiteral(":/glyphs/source.png"), {5, 5, 91, 30});
  connect(PngSpeedButton1, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmMain::PngSpeedButton1Click));

  BuildPanes();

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
  // A long path is cut in the middle rather than widening the window.
  PathLabel = new ElidedLabel(StatusBar);
  PathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  StatusBar->addWidget(PathLabel, 1);
  Find = new FindBar(this);
  Find->hide();
  // F3 belongs to the window's Find Next, so it works wherever the focus is.
  Find->NextShortcut->setEnabled(false);
  Find->PreviousShortcut->setEnabled(false);
  connect(Find, &FindBar::Closed, Elements, qOverload<>(&QWidget::setFocus));
  links_ = new PaneLinks(*Elements, *Values, *Json, *Find, *PathLabel, this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(Panes, 1);
  layout->addWidget(Find);
  layout->addWidget(StatusBar);
  BuildMenus();
  layout->setMenuBar(MainMenu);
  setAcceptDrops(true);

  move(275, 275);
  resize(920, 455);
  FitToScreen(*this, FrameMargins(*this));
  Elements->setFocus();
}

TfrmMain::~TfrmMain() {
  // Nothing may point into the document once it is gone.
  ClearPanes();
}

void TfrmMain::SetSourceWindow(TfrmSource* source) { frmSource = source; }

void TfrmMain::BuildPanes() {
  Panes = new DockRow(this);
  Elements = MakeElements(elements_model_);
  Values = MakeValues(values_model_);
  Json = MakeJson();
  Splitter1 = Panes->AddLeftPane(Elements, 256);
  Splitter2 = Panes->AddLeftPane(Values, 302);
  Panes->SetFillPane(Json);
  setTabOrder(Elements, Json);
  setTabOrder(Json, Values);

  connect(Elements->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          GuardedSlot(this, &TfrmMain::SelectionChanged));
}

void TfrmMain::SelectionChanged(const QItemSelection& selected) {
  const QModelIndexList nodes = selected.indexes();
  if (!nodes.isEmpty()) {
    ElementsChange(nodes.front());
  } else if (!Elements->selectionModel()->hasSelection()) {
    ElementsChange(QModelIndex());
  }
  links_->NodeChanged(line_index_.get());
}

void TfrmMain::ElementsChange(const QModelIndex& node) {
  values_model_->Clear();
  if (!node.isValid()) return;
  const ujson::TZAbstractObject* value = elements_model_->NodeValue(node);
  if (value == nullptr) return;
  const WaitCursor wait;
  // The root of a sequence shows its values in turn, as they were written.
  const bool sequence_root =
      FDocument != nullptr && FDocument->IsSequence() && value == &FDocument->Root();
  if (line_index_ == nullptr) line_index_ = std::make_unique<IndentedLineIndex>();
  // Lines are made as the pane shows them: the root of a huge document costs
  // what a small node does.
  Json->SetLines(sequence_root ? std::make_unique<IndentedLines>(*FDocument, *line_index_)
                               : std::make_unique<IndentedLines>(value, *line_index_),
                 DocumentLinesFor(FDocument, value));
  values_model_->SetContainer(value);
}

void TfrmMain::PngSpeedButton1Click() {
  if (frmSource == nullptr || frmSource->ShowModal(*this) != kOkResult) return;
  const WaitCursor wait;
  // Emptied before the memo is read, so the old document and the new text never meet.
  ReleaseDocument();
  LoadSourceText();
}

void TfrmMain::LoadSourceText() {
  QByteArray shared = frmSource->SharedTextBytes();
  if (shared.isNull() || static_cast<std::size_t>(shared.size()) < background_threshold_) {
    LoadDocumentBytes(frmSource->TextBytes());
    return;
  }
  ReleaseDocument();
  current_file_.clear();
  UpdateTitle();
  StartLoad(BackgroundLoad::FromSharedBytes(std::move(shared), TopLevel::kObject));
}

void TfrmMain::LoadDocument(const QString& text) { LoadDocumentBytes(ToDocumentText(text)); }

void TfrmMain::LoadDocumentBytes(std::string text) {
  ReleaseDocument();
  current_file_.clear();
  UpdateTitle();
  const WaitCursor wait;
  LoadBytes(std::move(text), {}, TopLevel::kObject);
}

bool TfrmMain::OpenFile(const QString& path) {
  if (static_cast<std::size_t>(QFileInfo(path).size()) >= background_threshold_) {
    StartLoad(BackgroundLoad::FromFile(QFileInfo(path).absoluteFilePath()));
    return false;
  }
  const WaitCursor wait;
  DocumentBytesResult read = ReadDocumentFile(path);
  if (!read.Ok()) {
    ReportFileFailure(path, read.failure);
    return false;
  }
  return LoadBytes(std::move(read.bytes), QFileInfo(path).absoluteFilePath());
}

void TfrmMain::OpenStandardInput() { StartLoad(BackgroundLoad::FromStream(stdin)); }

bool TfrmMain::LoadDroppedText(const QString& text) { return LoadBytes(ToDocumentText(text), {}); }

void TfrmMain::PasteDocument() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr || !HasMimeText(*data)) {
    StatusBar->showMessage(QStringLiteral("The clipboard holds no text."), 5000);
    return;
  }
  const WaitCursor wait;
  LoadBytes(DocumentTextFromUtf8(MimeUtf8Text(*data)), {});
}

bool TfrmMain::LoadBytes(std::string bytes, const QString& file, TopLevel top_level) {
  if (bytes.size() >= background_threshold_) {
    StartLoad(BackgroundLoad::FromBytes(std::move(bytes), top_level));
    return false;
  }
  LoadResult result = ParseDocumentText(bytes, {}, top_level);
  if (result.failure) {
    ReportLoadFailure(*result.failure, bytes);
    return false;
  }
  std::string().swap(bytes);  // the document holds all it needs
  ShowDocument(std::move(result.document), ElementTree(result.document->Root()), file);
  return true;
}

void TfrmMain::StartLoad(std::unique_ptr<BackgroundLoad> load) {
  load_.reset();  // a newer load replaces one still running
  load_ = std::move(load);
  connect(load_.get(), &BackgroundLoad::Progress, this, &TfrmMain::ShowProgress);
  connect(load_.get(), &BackgroundLoad::Finished, this,
          [this] { Guarded([this] { FinishLoad(); }); });
  load_->Start();
  LoadProgress->setRange(0, 0);
  LoadProgress->show();
  CancelLoadButton->show();
}

void TfrmMain::ShowProgress(qint64 done, qint64 total) {
  if (load_ == nullptr || total <= 0) return;
  // Megabytes, so that a file over 2 GB still fits the bar's int range.
  LoadProgress->setRange(0, static_cast<int>(total >> 20) + 1);
  LoadProgress->setValue(static_cast<int>(done >> 20));
}

void TfrmMain::CancelLoad() {
  if (load_ != nullptr) load_->Cancel();
}

void TfrmMain::FinishLoad() {
  if (load_ == nullptr || load_->Running()) return;
  LoadOutcome outcome = load_->TakeOutcome();
  load_.reset();
  LoadProgress->hide();
  CancelLoadButton->hide();
  if (outcome.cancelled) {
    StatusBar->showMessage(QStringLiteral("Loading cancelled."), 5000);
  } else if (outcome.out_of_memory) {
    MessageBoxes::Show(
        this, {MessageBoxes::Icon::kError, ApplicationTitle(), ErrorBoxText(kOutOfMemoryMessage)});
  } else if (!outcome.read_failure.isEmpty()) {
    ReportFileFailure(outcome.file, outcome.read_failure);
  } else if (outcome.failure) {
    ReportLoadFailure(*outcome.failure, outcome.text);
  } else {
    ShowDocument(std::move(outcome.document), std::move(outcome.tree), outcome.file);
  }
}

void TfrmMain::ReloadFile() {
  if (!current_file_.isEmpty()) OpenFile(current_file_);
}

void TfrmMain::ShowOpenDialog() {
  const QString start = current_file_.isEmpty() ? QString() : QFileInfo(current_file_).path();
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("Open JSON"), start, kFileFilters);
  if (!path.isEmpty()) OpenFile(path);
}

void TfrmMain::ShowDocument(std::unique_ptr<ujson::TJSONDocument> document, ElementTree tree,
                            const QString& file) {
  ReleaseDocument();
  FDocument = std::move(document);
  current_file_ = file;
  UpdateTitle();
  Elements->expand(elements_model_->SetTree(RootCaption(*FDocument), std::move(tree)));
  links_->SetDocument(FDocument);
  if (!file.isEmpty()) {
    QSettings settings;
    RecentFiles(settings).Add(file);
    RebuildRecentMenu();
  }
}

void TfrmMain::ReportLoadFailure(const LoadFailure& failure, const std::string& text) {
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
    if (frmSource->ShowModal(*this) == kOkResult) {
      ReleaseDocument();
      LoadSourceText();
    }
  }
}

void TfrmMain::ReportFileFailure(const QString& file, const QString& reason) {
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
  ReloadAction->setEnabled(!current_file_.isEmpty());
  setWindowTitle(current_file_.isEmpty() ? ApplicationTitle()
                                         : QFileInfo(current_file_).fileName() +
                                               QStringLiteral(" \u2014 ") + ApplicationTitle());
}

QModelIndex TfrmMain::AddElementNode(const QString& caption, const ujson::TZAbstractObject& value) {
  return elements_model_->SetDocument(caption, value);
}

void TfrmMain::OpenFind() { Find->Open(); }

void TfrmMain::CopySelection() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == Json) {
    Json->Copy();
    return;
  }
  if (focus == Values) {
    links_->CopyCurrentRow();
    return;
  }
  if (focus == Elements) links_->CopySelectedNode();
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
  if (!DroppedFile(*data).isEmpty() || data->hasText()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const QString file = DroppedFile(*data);
  event->acceptProposedAction();
  Guarded([&] {
    if (!file.isEmpty()) {
      OpenFile(file);
    } else if (data->hasText()) {
      LoadDroppedText(data->text());
    }
  });
}

void TfrmMain::BuildMenus() {
  MainMenu = new QMenuBar(this);
  QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
  OpenAction = file->addAction(QStringLiteral("&Open..."), this,
                               GuardedSlot(this, &TfrmMain::ShowOpenDialog));
  OpenAction->setShortcut(QKeySequence::Open);
  RecentMenu = file->addMenu(QStringLiteral("Open &Recent"));
  ReloadAction =
      file->addAction(QStringLiteral("Re&load"), this, GuardedSlot(this, &TfrmMain::ReloadFile));
  ReloadAction->setShortcut(QKeySequence(Qt::Key_F5));
  ReloadAction->setEnabled(false);
  file->addSeparator();
  SourceAction = file->addAction(QStringLiteral("&Source..."), this,
                                 GuardedSlot(this, &TfrmMain::PngSpeedButton1Click));
  SourceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  PngSpeedButton1->setToolTip(
      QStringLiteral("Source (%1)")
          .arg(SourceAction->shortcut().toString(QKeySequence::NativeText)));
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("&Quit"), this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);

  QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
  CopyAction =
      edit->addAction(QStringLiteral("&Copy"), this, GuardedSlot(this, &TfrmMain::CopySelection));
  CopyAction->setShortcut(QKeySequence::Copy);
  CopyPathAction = edit->addAction(QStringLiteral("Copy &Path"), this, [this] {
    Guarded([this] { links_->CopyShown(CopyKind::kPath); });
  });
  CopyPathAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  // Text fields of this window take Ctrl+V first, as their own paste.
  PasteAction =
      edit->addAction(QStringLiteral("&Paste"), this, GuardedSlot(this, &TfrmMain::PasteDocument));
  PasteAction->setShortcut(QKeySequence::Paste);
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
  elements_model_->Clear();
  values_model_->Clear();
  Json->Clear();
}

void TfrmMain::ReleaseDocument() {
  ClearPanes();
  links_->SetDocument(nullptr);  // nothing may walk the document once it is gone
  line_index_.reset();
  FDocument.reset();
}

}  // namespace vantory
