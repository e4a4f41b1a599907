// The rows of the list pane: one per member of an object or item of an array.
#pragma once

#include <ujson/values.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "document/shown_document.h"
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

// A row read from a shown document: what its cells need, so that a row asked
// for several columns and roles is read once. A scalar's value is read in
// full (a leaf is small); a container's members are not.
struct ShownRow {
  ChildRef child;
  ujson::ValueKind kind = ujson::ValueKind::kNull;
  std::size_t count = 0;  // members or items of a container
  ValueHolder scalar;     // empty for a container
};

ShownRow ReadRow(const ShownDocument& document, const ChildRef& child);
// A member's key, or "[index]" for an item.
QString RowCaption(const ShownDocument& document, ValueHandle container, const ChildRef& child);
// The value column; none for a null or absent value.
std::optional<QString> RowValueText(const ShownRow& row, const DisplayFormat& format);
int RowImageIndex(const ShownRow& row) noexcept;

// "True" or "False": how the list shows a boolean.
QString BoolDisplayText(bool value);

}  // namespace vantory
