// The main window: tool bar with "Source", and the tree, list and text panes.
#pragma once

#include <ujson/json_document.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "lines/indented_line_index.h"
#include "load/background_load.h"
#include "load/document_load.h"
#include "model/element_tree.h"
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

class DockRow;
class ElementTreeModel;
class FindBar;
class PaneLinks;
class PaneSplitter;
class TextView;
class TfrmSource;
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
  QPointer<FindBar> Find;
  QPointer<QLabel> PathLabel;
  QPointer<QProgressBar> LoadProgress;
  QPointer<QToolButton> CancelLoadButton;

  ElementTreeModel& ElementsModel() const { return *elements_model_; }
  ValueListModel& ValuesModel() const { return *values_model_; }
  PaneLinks& Links() const { return *links_; }
  const ujson::TJSONDocument* Document() const noexcept { return FDocument.get(); }
  // The file shown, or empty when the document came from elsewhere.
  const QString& CurrentFile() const noexcept { return current_file_; }

  void ElementsChange(const QModelIndex& node);
  void PngSpeedButton1Click();
  // The load that follows "OK": empty the panes, release the document, parse text
  // and build the tree; a syntax error, or a text that holds anything but one
  // object, shows the warning.
  void LoadDocument(const QString& text);
  // The same for text as the library's bytes, which go to the parser as they are.
  void LoadDocumentBytes(std::string text);
  // Adds the node for value with its whole subtree as the top-level node.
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
  // Edit > Copy: the focused pane's value or selection.
  void CopySelection();
  // Edit > Find: shows the find bar with the focus in it.
  void OpenFind();
  // Texts and files of at least this many bytes load off the user-interface
  // thread, with a progress bar and Cancel; smaller ones load at once.
  void SetBackgroundThreshold(std::size_t bytes) noexcept { background_threshold_ = bytes; }
  bool Loading() const noexcept { return load_ != nullptr; }
  void CancelLoad();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void BuildPanes();
  void BuildMenus();
  void RebuildRecentMenu();
  void ShowAbout();
  // Shows the document and names it in the caption; file is empty for a text.
  void ShowDocument(std::unique_ptr<ujson::TJSONDocument> document, ElementTree tree,
                    const QString& file);
  // The source window's text, shared rather than copied where it can be.
  void LoadSourceText();
  void StartLoad(std::unique_ptr<BackgroundLoad> load);
  void ShowProgress(qint64 done, qint64 total);
  void FinishLoad();
  bool LoadBytes(std::string bytes, const QString& file, TopLevel top_level = TopLevel::kAnyValue);
  void ReportLoadFailure(const LoadFailure& failure, const std::string& text);
  void ReportFileFailure(const QString& file, const QString& reason);
  void UpdateTitle();
  void FitOnceFramed();
  void ClearPanes();
  void ReleaseDocument();
  void SelectionChanged(const QItemSelection& selected);

  QPointer<TfrmSource> frmSource;
  // Shared with a copy still being written after the window let go of it.
  std::shared_ptr<const ujson::TJSONDocument> FDocument;
  // Line counts of the document's indented text, shared by every node's text.
  std::unique_ptr<IndentedLineIndex> line_index_;
  QString current_file_;
  ElementTreeModel* elements_model_;
  ValueListModel* values_model_;
  PaneLinks* links_ = nullptr;
  std::unique_ptr<BackgroundLoad> load_;
  std::size_t background_threshold_ = std::size_t{8} << 20;
  bool shown_once_ = false;
  bool fit_when_framed_ = false;
};

}  // namespace vantory
