// The order of a record table's rows by one column: numbers by their value,
// then texts, booleans, objects and arrays; empty cells last either way.
#pragma once

#include <ujson/json_array.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "table/record_columns.h"

namespace vantory {

enum class SortDirection { kAscending, kDescending };

// The items of array in the order of column (none: by position). Items that
// compare equal keep their order. Stops early, with no result, once stop is set.
std::optional<std::vector<int32_t>> RecordOrder(const ujson::TJSONArray& array,
                                                const RecordColumn* column, SortDirection direction,
                                                const std::atomic<bool>& stop);

}  // namespace vantory
