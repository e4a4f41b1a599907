// The main window: the tool bar ("Source" and the other commands), and the tree,
// list and text panes.
#pragma once

#include <ujson/json_document.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "app/clipboard_writer.h"
#include "load/document_load.h"
#include "view/document_view.h"
#include "views/lazy_tree_view.h"

class QAction;
class QCloseEvent;
class QMoveEvent;
class QShowEvent;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QItemSelection;
class QLabel;
class QModelIndex;
class QToolButton;

namespace vantory {

class CopyProgress;
class CopyCommands;
class DockRow;
class DocumentLoader;
class ElementTreeModel;
class FileSourceText;
class FindBar;
class HistoryCommands;
class ListPane;
class PaneLinks;
class PaneSplitter;
class PathSummary;
class ReloadBar;
class SaveCommands;
class SaveProgress;
class QueryResultsPanel;
class TextView;
class TfrmSource;
class ReadingSettings;
class WatchCommands;
class FollowCommands;
class ValueListModel;

class TfrmMain final : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The window that "Source" shows; it is created after this one.
  void SetSourceWindow(TfrmSource* source);

  QPointer<LazyTreeView> Elements;
  QPointer<PaneSplitter> Splitter1;
  QPointer<TextView> Json;
  QPointer<QFrame> Panel1;
  QPointer<LazyTreeView> Values;
  QPointer<PaneSplitter> Splitter2;
  QPointer<QToolButton> PngSpeedButton1;
  QPointer<DockRow> Panes;
  QPointer<QMenuBar> MainMenu;
  QPointer<QStatusBar> StatusBar;
  QPointer<QMenu> RecentMenu;
  QPointer<QAction> NewWindowAction;
  QPointer<QAction> OpenAction;
  QPointer<QAction> ReloadAction;
  QPointer<QAction> SourceAction;
  QPointer<QAction> CopyAction;
  QPointer<QAction> CopyPathAction;
  QPointer<QAction> PasteAction;
  QPointer<QAction> FindAction;
  QPointer<QAction> FindNextAction;
  QPointer<QAction> FindPreviousAction;
  QPointer<QAction> ExpandAllAction;
  QPointer<QAction> CollapseAllAction;
  QPointer<QAction> KeepSelectionAction;
  QPointer<QAction> QueryResultsAction;
  QPointer<FindBar> Find;
  QPointer<ReadingSettings> Reading;
  QPointer<QueryResultsPanel> QueryResults;
  QPointer<QLabel> PathLabel;
  QPointer<PathSummary> Summary;
  QPointer<QProgressBar> LoadProgress;
  QPointer<QToolButton> CancelLoadButton;
  QPointer<CopyProgress> CopyProgressBar;
  QPointer<SaveProgress> SaveProgressBar;
  QPointer<ReloadBar> FileChangedBar;

  // The document shown and the place in it, which every pane follows.
  DocumentView& View() const { return *view_; }
  ElementTreeModel& ElementsModel() const { return view_->Tree(); }
  ValueListModel& ValuesModel() const { return *values_model_; }
  PaneLinks& Links() const { return *links_; }
  CopyCommands& Copies() const { return *copies_; }
  ClipboardWriter& Clipboard() noexcept { return clipboard_; }
  SaveCommands& Saves() const { return *saves_; }
  WatchCommands& Watches() const { return *watches_; }
  FollowCommands& Follows() const { return *follows_; }
  ListPane& MiddlePane() const { return *list_pane_; }
  const ujson::TJSONDocument* Document() const noexcept { return FDocument().get(); }
  // The file shown, or empty when the document came from elsewhere.
  const QString& CurrentFile() const noexcept { return view_->File(); }

  void ElementsChange(const QModelIndex& node);
  // The text pane shows a node's value: lines made as the pane shows them.
  void ShowNodeText(ValueHandle value);
  // The top of the sequence shown gained items: the panes showing it take them in.
  void TopGrew();
  void PngSpeedButton1Click();
  // The load that follows "OK": empty the panes, release the document, parse text
  // and build the tree; a syntax error, or a text that holds anything but one
  // object, shows the warning.
  void LoadDocument(const QString& text);
  // The same for text as the library's bytes, which go to the parser as they are.
  void LoadDocumentBytes(std::string text);
  // Adds the node for value (of the document shown) with its whole subtree as
  // the top-level node.
  QModelIndex AddElementNode(const QString& caption, const ujson::TZAbstractObject& value);

  // The other ways in. Each parses first and swaps only on success: a failure
  // keeps the document shown. They return whether the new document is shown.
  bool OpenFile(const QString& path);
  // Read and parsed in the background, whatever its size.
  void OpenStandardInput();
  bool LoadDroppedText(const QString& text);
  // Edit > Paste: the clipboard's text loads as a dropped text does.
  void PasteDocument();
  void ReloadFile();
  void ShowOpenDialog();
  // The first file here, the others in new windows.
  void OpenFiles(const QStringList& paths);
  // Edit > Copy: the focused pane's value or selection.
  void CopySelection();
  // Edit > Find: shows the find bar with the focus in it.
  void OpenFind();
  // Texts and files of at least this many bytes load off the user-interface
  // thread, with a progress bar and Cancel; smaller ones load at once.
  void SetBackgroundThreshold(std::size_t bytes) noexcept;
  // Files and standard input of at least this many bytes are indexed, when
  // strict, rather than parsed.
  void SetIndexThreshold(std::size_t bytes) noexcept;
  bool Loading() const noexcept;
  void CancelLoad();

 signals:
  // File > New Window.
  void NewWindowWanted();
  // Files chosen or dropped together: the first opens here, these in windows of their own.
  void FilesForNewWindows(const QStringList& files);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void BuildPanes();
  void BuildStatusBar();
  void BuildMenus();
  // Open, Reload, Back, Forward and Find beside "Source".
  void BuildToolButtons();
  void ConnectLoader();
  void RebuildRecentMenu();
  void ShowAbout();
  // The document shown: names it in the caption and shows its tree.
  void DocumentChanged();
  void NodeChanged(int32_t node);
  // The source window's text, shared rather than copied where it can be.
  void LoadSourceText();
  void ShowLoadStarted();
  void ShowProgress(qint64 done, qint64 total);
  void ShowLoadEnded();
  void ReportLoadFailure(const LoadFailure& failure, const std::string& text);
  void ReportFileFailure(const QString& file, const QString& reason);
  void UpdateTitle();
  void FitOnceFramed();
  void ClearPanes();
  void ReleaseDocument();
  void SelectionChanged(const QItemSelection& selected);
  // The document shown, the view's: shared with a copy still being written
  // after the window let go of it.
  const std::shared_ptr<const ujson::TJSONDocument>& FDocument() const noexcept {
    return view_->Document();
  }

  QPointer<TfrmSource> frmSource;
  DocumentView* view_;
  DocumentLoader* loader_;
  ValueListModel* values_model_;
  // The one writer of every copy the window makes.
  ClipboardWriter clipboard_;
  PaneLinks* links_ = nullptr;
  CopyCommands* copies_ = nullptr;
  HistoryCommands* history_ = nullptr;
  // The opened file's text, given to the source window once per document.
  std::unique_ptr<FileSourceText> file_text_;
  SaveCommands* saves_ = nullptr;
  WatchCommands* watches_ = nullptr;
  FollowCommands* follows_ = nullptr;
  ListPane* list_pane_ = nullptr;
  bool shown_once_ = false;
  bool fit_when_framed_ = false;
};

}  // namespace vantory
