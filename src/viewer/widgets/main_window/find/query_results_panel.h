// View > Query Results: the find bar's JSONPath results as a list of paths
// and value previews. A click goes to the result; "Copy Results" puts them
// all on the clipboard as one JSON array.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QToolButton;
class QTableView;

namespace vantory {

class ClipboardWriter;
class FindBar;
class QueryResultsModel;

class QueryResultsPanel final : public QWidget {
  Q_OBJECT

 public:
  // Shows find's results and goes to them through it.
  QueryResultsPanel(FindBar& find, ClipboardWriter& clipboard, QWidget* parent = nullptr);

  QueryResultsModel& Model() const noexcept { return *model_; }
  // Copies every result as one compact JSON array.
  void CopyResults();

  QPointer<QTableView> List;
  QPointer<QLabel> Caption;
  QPointer<QToolButton> CopyButton;

 private:
  void Refresh();

  FindBar& find_;
  ClipboardWriter& clipboard_;
  QueryResultsModel* model_;
};

}  // namespace vantory
