// Rows of a record table as comma- or tab-separated text.
#pragma once

#include <ujson/json_array.h>

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "table/delimited_text.h"
#include "table/record_columns.h"
#include "text/display_format.h"

namespace vantory {

// A header line of keys, then one line per item of items, each cell as the
// list shows its value (a null or absent one empty). The rows' own keys are
// added to columns first, so that no value is left out of the text.
QByteArray RecordText(const ujson::TJSONArray& array, RecordColumns columns,
                      const std::vector<int32_t>& items, Delimiter delimiter,
                      const DisplayFormat& format);

}  // namespace vantory
