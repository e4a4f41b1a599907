// The document the window shows and the place the user is at in it: the one
// owner of both, so that every pane hears of each change once and none of
// them holds the document itself.
//
// Places are node ids of the element tree, list rows and document paths, not
// pointers into the document, so that a document reached through handles can
// stand behind the same interface.
#pragma once

#include <ujson/json_document.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "document/shown_document.h"
#include "find/document_search.h"
#include "lines/indented_line_index.h"
#include "lines/indexed_line_index.h"
#include "lines/node_lines.h"
#include "lines/shown_node_lines.h"
#include "model/document_path.h"
#include "model/element_tree.h"
#include "model/element_tree_model.h"
#include "view/navigation_history.h"

namespace vantory {

class DocumentView final : public QObject {
  Q_OBJECT

 public:
  explicit DocumentView(QObject* parent = nullptr);
  ~DocumentView() override;

  // Shows document with its tree (built on the document beforehand, or empty:
  // then one is built here); file is empty for a text. The place starts
  // afresh: no node, no row, no match. The history of nodes gone to starts
  // afresh too, unless the document is the same file read again: then it keeps
  // the nodes that are still there.
  void Show(std::unique_ptr<ujson::TJSONDocument> document, ElementTree tree, const QString& file,
            bool reread = false);
  // The same for a text indexed rather than parsed: Document() is then
  // nullptr, and the panes reach it through Shown() alone.
  void ShowIndexed(std::shared_ptr<const ShownDocument> shown, ElementTree tree,
                   const QString& file, bool reread = false);
  // Whether the document shown is an indexed text.
  bool Indexed() const noexcept { return shown_ != nullptr && shown_->Parsed() == nullptr; }
  // The sequence shown grew at its end (a followed file gained lines): grown
  // is it with more values and takes its place. The tree gains the new items
  // as rows after the others, every node keeping its id, and the place stays,
  // unless it was the last item: then it moves on to the new last one.
  void Grow(std::unique_ptr<ujson::TJSONDocument> grown);
  // Whether every array and object gets a node, arrays inside arrays too; off,
  // they show only as rows of their array. A change remakes the tree of the
  // document shown: the selected node stays where the other tree has it, and
  // the history keeps the places both trees have.
  void SetAllContainers(bool all);
  bool AllContainers() const noexcept { return all_containers_; }
  // Shows nothing. Quiet when nothing was shown.
  void Release();

  // Shared with a copy still being written after the view let go of it.
  const std::shared_ptr<const ujson::TJSONDocument>& Document() const noexcept { return document_; }
  // The same document walked through handles; nullptr when nothing is shown.
  const ShownDocument* Shown() const noexcept { return shown_.get(); }
  // The same, shared with a copy still being written after the view let go of it.
  const std::shared_ptr<const ShownDocument>& SharedShown() const noexcept { return shown_; }
  // The file shown, or empty when the document came from elsewhere.
  const QString& File() const noexcept { return file_; }
  ElementTreeModel& Tree() noexcept { return tree_model_; }
  const ElementTreeModel& Tree() const noexcept { return tree_model_; }
  // The tree's top-level node; invalid when nothing is shown.
  QModelIndex TopIndex() const { return tree_model_.index(0, 0); }
  // Line counts of the document's indented text, shared by every node's text.
  IndentedLineIndex& LineIndex();
  // The same for an indexed document's text; nullptr for a parsed one.
  IndexedLineIndex* IndexedLines();
  // Whether value is the top of a sequence, whose text shows its values in turn.
  bool IsSequenceTop(const ujson::TZAbstractObject* value) const noexcept;

  // The selected node (-1 for none), its current list row (-1 for none), the
  // path of what is current, and the find match gone to last.
  int32_t Node() const noexcept { return node_; }
  int32_t Row() const noexcept { return row_; }
  const DocumentPath& Path() const noexcept { return path_; }
  const std::optional<SearchMatch>& Match() const noexcept { return match_; }
  // The selected node's value; absent for none.
  ValueHandle NodeHandle() const;
  // The same as a value of the parsed document, or nullptr (also when the
  // document shown is indexed).
  const ujson::TZAbstractObject* NodeValue() const;
  // Whether the selected node is a scalar, whose list row stands for the node.
  bool NodeIsScalar() const;

  // The user selected a node (-1: none) or a row of its list (-1: none).
  // Nothing is emitted when it is the place already.
  void SelectNode(int32_t node);
  void SelectRow(int32_t row);
  // Goes to a find match: its node, its row and its path, each emitted once.
  void GoToMatch(const SearchMatch& match);
  // The search has no match any more; the place stays where it is.
  void ClearMatch();
  // The caret in the node's text is on the value at inside (relative to the
  // node): the path becomes that value's; node, row and match stay.
  void PointInNode(std::span<const PathStep> inside);

  // Back to the node selected before, or forward again after going back;
  // false at either end of the history.
  bool GoBack();
  bool GoForward();
  bool CanGoBack() const { return history_.CanGoBack(); }
  bool CanGoForward() const { return history_.CanGoForward(); }

  // The lines of the text pane that a row of the selected node takes, and
  // those of the current match inside the node's text.
  LineSpan RowLines(int32_t row);
  LineSpan MatchLines();

  // The path of a row of the selected node: the node's own for a scalar.
  DocumentPath PathOfRow(int32_t row) const;

 signals:
  // A document was shown or released; the place was reset with it.
  void DocumentChanged();
  // The top of the sequence shown gained items; what was shown of it is to be
  // taken from the grown document. Emitted before the place follows the end.
  void DocumentGrew();
  void NodeChanged(int32_t node);
  void RowChanged(int32_t row);
  void MatchChanged();
  void PathChanged(const vantory::DocumentPath& path);
  // Whether one can go back or forward may have changed.
  void HistoryChanged();

 private:
  ShownNodeLines* Lines();
  // Shows shown (and the parsed document behind it, if any) with its tree.
  void Install(std::shared_ptr<const ujson::TJSONDocument> document,
               std::shared_ptr<const ShownDocument> shown, ElementTree tree, const QString& file,
               bool reread);
  void ResetPlace();
  // Selects node as SelectNode does, without a place in the history; false
  // when it is the node selected already.
  bool ChangeNode(int32_t node);
  // After a growth: the place at the last top child or last top row moves on
  // to the new last one.
  void FollowEnd(int32_t children_before, int32_t items_before);
  // Records the selected node as the newest place gone to.
  void RecordNode();
  // Keeps the places the tree shown still has, each as its path there.
  void RetainHistory();
  bool GoToPlace(const std::optional<DocumentPath>& place);

  std::shared_ptr<const ujson::TJSONDocument> document_;
  std::shared_ptr<const ShownDocument> shown_;
  QString file_;
  // After shown_: its nodes walk shown_, so it goes first.
  ElementTreeModel tree_model_;
  std::unique_ptr<IndentedLineIndex> line_index_;
  std::unique_ptr<IndexedLineIndex> indexed_lines_;
  int32_t node_ = -1;
  int32_t row_ = -1;
  DocumentPath path_;
  std::optional<SearchMatch> match_;
  NavigationHistory history_;
  bool all_containers_ = false;
  // Made when first asked for, for the selected node.
  std::unique_ptr<ShownNodeLines> node_lines_;
};

}  // namespace vantory
