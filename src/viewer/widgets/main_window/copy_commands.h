// The copy commands of the main window: Copy value, key, indented JSON, path
// and jq path in the context menus of the three panes and for the path in the
// status bar, and Ctrl+C of the tree and the list. All copies go through the
// window's one clipboard writer.
#pragma once

#include <QObject>
#include <functional>

#include "copy/path_copy.h"
#include "model/document_path.h"
#include "text/display_format.h"

class QMenu;
class QPoint;

namespace vantory {

class ClipboardWriter;
class DocumentView;
class LazyTreeView;
class TextView;

class CopyCommands final : public QObject {
  Q_OBJECT

 public:
  CopyCommands(DocumentView& view, LazyTreeView& elements, LazyTreeView& values, TextView& json,
               ClipboardWriter& clipboard, QObject* parent = nullptr);

  // A copy command for the path shown; false when it has nothing to copy.
  bool CopyShown(CopyKind kind);
  // Ctrl+C in the list: the current row's value.
  bool CopyCurrentRow();
  // Ctrl+C in the tree: the selected node's value.
  bool CopySelectedNode();

  // The copy commands as menu entries for path.
  void AddCopyActions(QMenu& menu, const DocumentPath& path);
  // Entries the tree's menu shows below the copy commands.
  void SetTreeMenuTail(std::function<void(QMenu&)> add) { tree_menu_tail_ = std::move(add); }

 private:
  bool Copy(const DocumentPath& path, CopyKind kind);
  void ShowTreeMenu(const QPoint& at);
  void ShowListMenu(const QPoint& at);

  DocumentView& view_;
  LazyTreeView& elements_;
  LazyTreeView& values_;
  ClipboardWriter& clipboard_;
  DisplayFormat format_;
  std::function<void(QMenu&)> tree_menu_tail_;
};

}  // namespace vantory
