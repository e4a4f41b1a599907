// The rows of the list pane: one per member of an object or item of an array.
#pragma once

#include <ujson/values.h>

#include <QString>
#include <cstdint>
#include <optional>

#include "text/display_format.h"

namespace vantory {

// Rows of a container (TJSONObject or TJSONArray); 0 for anything else.
int32_t RowCount(const ujson::TZAbstractObject* container) noexcept;
// The row's value: a member's own value or an item, nullptr for an absent item.
const ujson::TZAbstractObject* RowValue(const ujson::TZAbstractObject& container, int32_t row);
// A member's key, or "[index]" for an item.
QString RowCaption(const ujson::TZAbstractObject& container, int32_t row);
// The value column; none for a null or absent value.
std::optional<QString> RowValueText(const ujson::TZAbstractObject* value,
                                    const DisplayFormat& format);
int RowImageIndex(const ujson::TZAbstractObject* value) noexcept;

// "True" or "False": how the list shows a boolean.
QString BoolDisplayText(bool value);

}  // namespace vantory
