// The rows of the list pane: one per member of an object or item of an array.
#include "logic/value_rows.h"

#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include "logic/image_index.h"
#include "logic/text_conversion.h"

namespace vantory {

using ujson::ValueKind;

int32_t RowCount(const ujson::TZAbstractObject* container) noexcept {
  // A null container and any scalar have no rows; only objects and arrays do.
  if (container == nullptr) return 0;
  switch (container->Kind()) {
    case ValueKind::kObject:
      return static_cast<const ujson::TJSONObject*>(container)->Count();
    case ValueKind::kArray:
      return static_cast<const ujson::TJSONArray*>(container)->Count();
    default:
      return 0;
  }
}

const ujson::TZAbstractObject* RowValue(const ujson::TZAbstractObject& container, int32_t row) {
  if (container.Kind() == ValueKind::kObject) {
    // Object rows go by member position, array rows by item index.
    return static_cast<const ujson::TJSONObject&>(container).ValueAt(row);
  }
  if (container.Kind() == ValueKind::kArray) {
    return static_cast<const ujson::TJSONArray&>(container).Find(row);
  }
  // Scalars give no row value.
  return nullptr;
}

QString RowCaption(const ujson::TZAbstractObject& container, int32_t row) {
  if (container.Kind() == ValueKind::kObject) {
    // An object row's caption is its key, turned from the document's text; an array row's is its
    // index in brackets, row 3 giving "[3]".
    return FromDocumentText(static_cast<const ujson::TJSONObject&>(container).KeyAt(row));
  }
  return QStringLiteral("[%1]").arg(row);
}

std::optional<QString> RowValueText(const ujson::TZAbstractObject* value,
                                    const DisplayFormat& format) {
  // Null values and kinds not listed here give no text, unlike containers, which get a placeholder
  // instead of their contents.
  if (value == nullptr) return std::nullopt;
  switch (value->Kind()) {
    case ValueKind::kString:
      return FromDocumentText(static_cast<const ujson::String*>(value)->Value());
    case ValueKind::kInteger:
      return QString::number(static_cast<const ujson::Integer*>(value)->Value());
    case ValueKind::kDouble:
      // Doubles are written as the given format chooses.
      return format.DoubleText(*static_cast<const ujson::Double*>(value));
    case ValueKind::kBoolean:
      return BoolDisplayText(static_cast<const ujson::Boolean*>(value)->Value());
    case ValueKind::kObject:
      return QStringLiteral("<Object>");
    case ValueKind::kArray:
      return QStringLiteral("<Array>");
    default:
      return std::nullopt;
  }
}

int RowImageIndex(const ujson::TZAbstractObject* value) noexcept {
  // A null value or an unlisted kind falls back to the object node image.
  if (value == nullptr) return kObjectNodeImage;
  switch (value->Kind()) {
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

QString BoolDisplayText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace vantory
