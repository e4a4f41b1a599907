// The Query Results list's model: each result's normalized path and a
// preview of its value, written only for the rows in sight.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "query/query_results.h"

namespace vantory {

class QueryResultsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kPathColumn, kValueColumn, kColumnCount };
  // Previews longer than this end in an ellipsis.
  static constexpr int kPreviewChars = 120;

  explicit QueryResultsModel(QObject* parent = nullptr);

  // nullptr for none.
  void SetResults(std::shared_ptr<const QueryResults> results);
  const std::shared_ptr<const QueryResults>& Results() const noexcept { return results_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QString Preview(int64_t row) const;

  std::shared_ptr<const QueryResults> results_;
};

}  // namespace vantory
