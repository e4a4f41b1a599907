// The rows of the list pane: one per member of an object or item of an array.
#include "model/value_rows.h"

#include <ujson/children.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include "model/image_index.h"
#include "text/text_conversion.h"

namespace vantory {

using ujson::ValueKind;

namespace {

// Tells ReadRow whether a row keeps a member count or reads its value: only objects and arrays
// count as containers.
bool IsContainerKind(ValueKind kind) noexcept {
  return kind == ValueKind::kObject || kind == ValueKind::kArray;
}

// Index 3 gives "[3]"; the cast gives arg an unsigned 64-bit number whatever the width of
// std::size_t.
QString ItemCaption(std::size_t index) {
  return QStringLiteral("[%1]").arg(static_cast<qulonglong>(index));
}

// Null and every kind not listed fall to kObjectNodeImage, the same image RowImageIndex gives an
// absent value.
int KindImageIndex(ValueKind kind) noexcept {
  switch (kind) {
    case ValueKind::kString:
      return kStringRowImage;
    case ValueKind::kInteger:
      return kIntegerRowImage;
    case ValueKind::kDouble:
      return kDoubleRowImage;
    case ValueKind::kBoolean:
      return kBooleanRowImage;
    case ValueKind::kObject:
      return kObjectRowImage;
    case ValueKind::kArray:
      return kArrayRowImage;
    default:
      return kObjectNodeImage;
  }
}

}  // namespace

// A null container has 0 rows.
int32_t RowCount(const ujson::TZAbstractObject* container) noexcept {
  return container == nullptr ? 0 : ujson::ChildCount(*container);
}

const ujson::TZAbstractObject* RowValue(const ujson::TZAbstractObject& container, int32_t row) {
  return ujson::ChildAt(container, row);
}

// An object's row is captioned by the key at that position; an array, or any other value, gets
// "[row]".
QString RowCaption(const ujson::TZAbstractObject& container, int32_t row) {
  if (const ujson::TJSONObject* object = container.AsObject()) {
    return FromDocumentText(object->KeyAt(row));
  }
  return ItemCaption(static_cast<std::size_t>(row));
}

// A null pointer and any kind outside the switch, null among them, give none, so the value column
// stays empty; doubles are written by format rather than by QString::number.
std::optional<QString> RowValueText(const ujson::TZAbstractObject* value,
                                    const DisplayFormat& format) {
  if (value == nullptr) return std::nullopt;
  switch (value->Kind()) {
    case ValueKind::kString:
      return FromDocumentText(value->As<ujson::String>()->Value());
    case ValueKind::kInteger:
      return QString::number(value->As<ujson::Integer>()->Value());
    case ValueKind::kDouble:
      return format.DoubleText(*value->As<ujson::Double>());
    case ValueKind::kBoolean:
      return BoolDisplayText(value->As<ujson::Boolean>()->Value());
    case ValueKind::kObject:
      return QStringLiteral("<Object>");
    case ValueKind::kArray:
      return QStringLiteral("<Array>");
    default:
      return std::nullopt;
  }
}

int RowImageIndex(const ujson::TZAbstractObject* value) noexcept {
  return value == nullptr ? kObjectNodeImage : KindImageIndex(value->Kind());
}

// A container row gets its count and leaves scalar empty; a scalar row is read in full and keeps
// count at 0, so a cell can be drawn from the row without going back to the document.
ShownRow ReadRow(const ShownDocument& document, const ChildRef& child) {
  ShownRow row{child, document.Kind(child.value), 0, {}};
  if (IsContainerKind(row.kind)) {
    row.count = document.Count(child.value);
  } else {
    row.scalar = document.ReadValue(child.value);
  }
  return row;
}

// The container's kind is asked on each call: an object gives the child's key, anything else
// "[index]" from the child's position.
QString RowCaption(const ShownDocument& document, ValueHandle container, const ChildRef& child) {
  if (document.Kind(container) == ValueKind::kObject) {
    return FromDocumentText(document.Key(container, child));
  }
  return ItemCaption(child.index);
}

// Containers are answered from kind because their scalar is empty; every other row goes through
// the pointer overload, so a null value still gives none.
std::optional<QString> RowValueText(const ShownRow& row, const DisplayFormat& format) {
  if (row.kind == ValueKind::kObject) return QStringLiteral("<Object>");
  if (row.kind == ValueKind::kArray) return QStringLiteral("<Array>");
  return RowValueText(row.scalar.value, format);
}

int RowImageIndex(const ShownRow& row) noexcept { return KindImageIndex(row.kind); }

QString BoolDisplayText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace vantory
