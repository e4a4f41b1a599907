// What keeps the three panes at the view's place: the tree's selection and the
// list's current row go to the view, and the view's node, row, match and path
// come back as the tree's selection, the list's current row, the lines marked
// in the text and the path in the status bar. Moves between nodes go through
// the view as well.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

class QLabel;
class QModelIndex;

namespace vantory {

class DocumentView;
class LazyTreeView;
class NavigationKeys;
class TextView;

class PaneLinks final : public QObject {
  Q_OBJECT

 public:
  PaneLinks(DocumentView& view, LazyTreeView& elements, LazyTreeView& values, TextView& json,
            QLabel& path_label, QObject* parent = nullptr);
  ~PaneLinks() override;

  // Alt+Up, Backspace: the node above the selected one.
  void SelectParent();
  // Double-click or Enter on a row whose value has a node. An array inside an
  // array has one only when every container gets a node: such a row calls
  // show_all_containers first, which should turn that on.
  void OpenRow(const QModelIndex& row);
  void SetShowAllContainers(std::function<void()> show_all_containers) {
    show_all_containers_ = std::move(show_all_containers);
  }
  // On the selected node's subtree, or on the whole tree when none is selected.
  void ExpandAll();
  void CollapseAll();

 private:
  void ShowNode(int32_t node);
  // Expands the nodes above index, selects it and scrolls to it.
  void RevealNode(const QModelIndex& index);
  void ShowRow(int32_t row);
  void ShowMatch();
  void ShowPath();

  DocumentView& view_;
  LazyTreeView& elements_;
  LazyTreeView& values_;
  TextView& json_;
  QLabel& path_label_;
  std::function<void()> show_all_containers_;
};

}  // namespace vantory
