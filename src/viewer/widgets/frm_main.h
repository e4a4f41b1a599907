// The main window: tool bar with "Source", and the tree, list and text panes.
#pragma once

#include <ujson/json_object.h>

#include <QPointer>
#include <QWidget>
#include <memory>

class QFrame;
class QItemSelection;
class QModelIndex;
class QToolButton;
class QTreeView;

namespace vantory {

class DockRow;
class ElementTreeModel;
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

  QPointer<QTreeView> Elements;
  QPointer<PaneSplitter> Splitter1;
  QPointer<TextView> Json;
  QPointer<QFrame> Panel1;
  QPointer<QTreeView> Values;
  QPointer<PaneSplitter> Splitter2;
  QPointer<QToolButton> PngSpeedButton1;
  QPointer<DockRow> Panes;

  ElementTreeModel& ElementsModel() const { return *elements_model_; }
  ValueListModel& ValuesModel() const { return *values_model_; }
  const ujson::TJSONObject* Document() const noexcept { return FDocument.get(); }

  void ElementsChange(const QModelIndex& node);
  void PngSpeedButton1Click();
  // The load that follows "OK": empty the panes, release the document, parse text
  // and build the tree; a syntax error shows the warning.
  void LoadDocument(const QString& text);
  // Adds the node for value with its whole subtree as the top-level node.
  QModelIndex AddElementNode(const QString& caption, const ujson::TJSONObject& value);

 private:
  void BuildPanes();
  void ClearPanes();
  void ReleaseDocument();
  void SelectionChanged(const QItemSelection& selected);

  QPointer<TfrmSource> frmSource;
  std::unique_ptr<ujson::TJSONObject> FDocument;
  ElementTreeModel* elements_model_;
  ValueListModel* values_model_;
};

}  // namespace vantory
