// The list pane as a table: one row per item of an array of records, a column
// per key.
//
// Cells are made when the view asks for them. Sorting runs on a worker thread
// and the rows take the new order in one step when it ends; a new array, or
// another sort, stops the one running.
#pragma once

#include <ujson/json_array.h>

#include <QAbstractTableModel>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "model/image_index.h"
#include "table/delimited_text.h"
#include "table/record_columns.h"
#include "text/display_format.h"

namespace vantory {

class RecordTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Column 0 holds the item's position, "[i]"; the keys follow.
  static constexpr int kItemColumn = 0;

  explicit RecordTableModel(QObject* parent = nullptr);
  ~RecordTableModel() override;
  RecordTableModel(const RecordTableModel&) = delete;
  RecordTableModel& operator=(const RecordTableModel&) = delete;

  // Shows array's items in their own order (nullptr: nothing). The array must
  // outlive the rows (until the next SetArray).
  void SetArray(const ujson::TJSONArray* array);
  const ujson::TJSONArray* Array() const noexcept { return array_; }
  // The item a row shows, in the current order.
  int32_t ItemOfRow(int row) const;
  // The row that shows item, -1 for none.
  int RowOfItem(int32_t item) const;
  // Adds the columns that rows [first, last] bring (rows come into sight).
  void GrowColumns(int first, int last);
  const RecordColumns& Columns() const noexcept { return columns_; }
  // The items of rows, or of every row when rows is empty, in the rows' order.
  std::vector<int32_t> ItemsOfRows(const std::vector<int>& rows) const;
  bool Sorting() const noexcept { return worker_.joinable(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Starts ordering the rows by column; SortEnded tells when they have it.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 signals:
  void SortStarted();
  void SortEnded();

 private:
  void StopSort();
  void TakeOrder(uint64_t generation, std::vector<int32_t> order);
  const ujson::TZAbstractObject* ItemValue(int row) const;

  const ujson::TJSONArray* array_ = nullptr;
  RecordColumns columns_;
  // Row to item; empty while the rows are in the items' own order.
  std::vector<int32_t> order_;
  DisplayFormat format_;
  Pix pix_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  uint64_t generation_ = 0;
};

}  // namespace vantory
