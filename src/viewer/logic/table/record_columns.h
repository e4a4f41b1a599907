// The columns of an array of records: its items' keys in the order first seen.
//
// Only the items scanned so far give columns (the first kFirstScan items, then
// those that come into sight), so that a table of millions of records shows at
// once.
#pragma once

#include <ujson/json_array.h>
#include <ujson/values.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vantory {

struct RecordColumn {
  // The member's key; empty for the column of items that are no object.
  std::string key;
  bool item_value = false;
  // Where the key stood in the record it was first seen in: records of one
  // shape find it there at once.
  int32_t hint = 0;
};

// Whether an array's items are mostly objects, judged by its first items.
bool IsRecordArray(const ujson::TZAbstractObject* value) noexcept;

// The cell of column for item: the member's value, the item itself for the
// column of non-objects, nullptr when absent. Matches keys exactly.
const ujson::TZAbstractObject* RecordCell(const ujson::TZAbstractObject* item,
                                          const RecordColumn& column) noexcept;

class RecordColumns {
 public:
  static constexpr int32_t kFirstScan = 1000;

  // Adds the keys of items [first, last) not seen yet; returns how many.
  int Scan(const ujson::TJSONArray& array, int32_t first, int32_t last);
  // The columns item would add, appended to unseen unless there already.
  void Collect(const ujson::TZAbstractObject* item, std::vector<RecordColumn>& unseen) const;
  void Append(std::vector<RecordColumn> columns);
  void Clear();
  int Count() const noexcept { return static_cast<int>(columns_.size()); }
  const RecordColumn& At(int column) const { return columns_[static_cast<std::size_t>(column)]; }
  const std::vector<RecordColumn>& All() const noexcept { return columns_; }

 private:
  std::vector<RecordColumn> columns_;
  // Looked up by the document's own key text, without a copy.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  std::unordered_set<std::string, KeyHash, std::equal_to<>> seen_;
  bool has_value_column_ = false;
};

}  // namespace vantory
