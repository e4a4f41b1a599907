// What ties the three panes together for a user who looks for something and
// takes it elsewhere: the path in the status bar, going to search matches,
// linked scrolling of the text, the copy commands, and moving between nodes.
#pragma once

#include <ujson/json_document.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "app/clipboard_writer.h"
#include "copy/path_copy.h"
#include "lines/node_lines.h"
#include "model/document_path.h"
#include "text/display_format.h"

class QLabel;
class QMenu;
class QModelIndex;
class QPoint;

namespace vantory {

class LazyTreeView;

class ElementTreeModel;
class FindBar;
class TextView;
class ValueListModel;
struct SearchMatch;

class PaneLinks final : public QObject {
  Q_OBJECT

 public:
  PaneLinks(LazyTreeView& elements, LazyTreeView& values, TextView& json, FindBar& find,
            QLabel& path_label, QObject* parent = nullptr);
  ~PaneLinks() override;

  // The document shown, or none. A copy still being written keeps its
  // document alive after the window has let go of it.
  void SetDocument(std::shared_ptr<const ujson::TJSONDocument> document);
  // After the tree's selection changed and the list and text were refilled;
  // line_index is the text pane's line counts of the document, if any, which
  // must last until the next NodeChanged or SetDocument.
  void NodeChanged(IndentedLineIndex* line_index = nullptr);

  // The path the status bar shows.
  const DocumentPath& ShownPath() const noexcept { return shown_path_; }
  // A copy command for the path shown; false when it has nothing to copy.
  bool CopyShown(CopyKind kind);
  // Ctrl+C in the list: the current row's value.
  bool CopyCurrentRow();
  // Ctrl+C in the tree: the selected node's value.
  bool CopySelectedNode();
  ClipboardWriter& Clipboard() noexcept { return clipboard_; }

  void GoToMatch(const SearchMatch& match);
  // Alt+Up, Backspace: the node above the selected one.
  void SelectParent();
  // Double-click or Enter on a row whose value has a node.
  void OpenRow(const QModelIndex& row);
  // On the selected node's subtree, or on the whole tree when none is selected.
  void ExpandAll();
  void CollapseAll();

  // The copy commands as menu entries for path.
  void AddCopyActions(QMenu& menu, const DocumentPath& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int32_t SelectedNode() const;
  void SelectNode(int32_t node);
  void CurrentRowChanged(const QModelIndex& row);
  void ShowPath(DocumentPath path);
  void ShowTreeMenu(const QPoint& at);
  void ShowListMenu(const QPoint& at);
  bool Copy(const DocumentPath& path, CopyKind kind);

  LazyTreeView& elements_;
  LazyTreeView& values_;
  TextView& json_;
  FindBar& find_;
  QLabel& path_label_;
  ElementTreeModel& tree_model_;
  ValueListModel& list_model_;
  std::shared_ptr<const ujson::TJSONDocument> document_;
  std::unique_ptr<NodeLines> node_lines_;
  DocumentPath shown_path_;
  // While set, a match's own path stays in the status bar over its row's.
  bool keep_match_path_ = false;
  DisplayFormat format_;
  ClipboardWriter clipboard_;
};

}  // namespace vantory
