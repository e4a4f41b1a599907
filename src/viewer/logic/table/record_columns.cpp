// The columns of an array of records: its items' keys in the order first seen.
#include "table/record_columns.h"

#include <ujson/json_object.h>

#include <algorithm>

namespace vantory {
namespace {

// Enough items to tell a list of records from a list that holds a few.
constexpr int32_t kShapeSample = 1000;

}  // namespace

bool IsRecordArray(const ujson::TZAbstractObject* value) noexcept {
  const ujson::TJSONArray* array = value == nullptr ? nullptr : value->AsArray();
  if (array == nullptr || array->Count() == 0) return false;
  const int32_t sample = std::min(array->Count(), kShapeSample);
  int32_t objects = 0;
  for (int32_t i = 0; i < sample; ++i) {
    const ujson::TZAbstractObject* item = array->Find(i);
    if (item != nullptr && item->AsObject() != nullptr) ++objects;
  }
  return objects * 2 > sample;
}

const ujson::TZAbstractObject* RecordCell(const ujson::TZAbstractObject* item,
                                          const RecordColumn& column) noexcept {
  if (item == nullptr) return nullptr;
  const ujson::TJSONObject* object = item->AsObject();
  if (column.item_value) return object == nullptr ? item : nullptr;
  if (object == nullptr) return nullptr;
  if (object->KeyAt(column.hint) == column.key) return object->ValueAt(column.hint);
  // The library's own lookup ignores case, and "id" and "ID" are two columns here.
  for (int32_t i = 0; i < object->Count(); ++i) {
    if (object->KeyAt(i) == column.key) return object->ValueAt(i);
  }
  return nullptr;
}

int RecordColumns::Scan(const ujson::TJSONArray& array, int32_t first, int32_t last) {
  std::vector<RecordColumn> unseen;
  last = std::min(last, array.Count());
  for (int32_t i = std::max(first, 0); i < last; ++i) Collect(array.Find(i), unseen);
  const int added = static_cast<int>(unseen.size());
  Append(std::move(unseen));
  return added;
}

void RecordColumns::Collect(const ujson::TZAbstractObject* item,
                            std::vector<RecordColumn>& unseen) const {
  if (item == nullptr) return;
  const auto known = [&](const RecordColumn& column) {
    return std::any_of(unseen.begin(), unseen.end(), [&](const RecordColumn& other) {
      return other.item_value == column.item_value && other.key == column.key;
    });
  };
  const ujson::TJSONObject* object = item->AsObject();
  if (object == nullptr) {
    RecordColumn column{{}, true, 0};
    if (!has_value_column_ && !known(column)) unseen.push_back(std::move(column));
    return;
  }
  for (int32_t m = 0; m < object->Count(); ++m) {
    const std::string_view key = object->KeyAt(m);
    if (seen_.find(key) != seen_.end()) continue;
    RecordColumn column{std::string(key), false, m};
    if (!known(column)) unseen.push_back(std::move(column));
  }
}

void RecordColumns::Append(std::vector<RecordColumn> columns) {
  for (RecordColumn& column : columns) {
    if (column.item_value) {
      has_value_column_ = true;
    } else {
      seen_.insert(column.key);
    }
    columns_.push_back(std::move(column));
  }
}

void RecordColumns::Clear() {
  columns_.clear();
  seen_.clear();
  has_value_column_ = false;
}

}  // namespace vantory
