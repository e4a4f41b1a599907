// The texts that the copy actions put on the clipboard.
#include "copy/copy_text.h"

#include <ujson/json_object.h>

#include "copy/clipboard_bytes.h"
#include "model/value_rows.h"
#include "text/text_conversion.h"

namespace vantory {

using ujson::ValueKind;

QString CopyValueText(const ujson::TZAbstractObject* value, const DisplayFormat& format) {
  if (value == nullptr) return QStringLiteral("null");
  switch (value->Kind()) {
    case ValueKind::kString:
    case ValueKind::kInteger:
    case ValueKind::kDouble:
      return RowValueText(value, format).value_or(QString());
    case ValueKind::kBoolean:
      return value->As<ujson::Boolean>()->Value() ? QStringLiteral("true")
                                                  : QStringLiteral("false");
    case ValueKind::kObject:
    case ValueKind::kArray:
      return FromDocumentText(value->AsText());
    default:
      return QStringLiteral("null");
  }
}

namespace {

bool IsContainer(ValueKind kind) { return kind == ValueKind::kObject || kind == ValueKind::kArray; }

}  // namespace

QByteArray CopyValueBytes(const ujson::TZAbstractObject* value, const DisplayFormat& format) {
  if (value != nullptr && IsContainer(value->Kind())) return ClipboardBytes::CompactJson(value);
  return CopyValueText(value, format).toUtf8();
}

QByteArray CopyValueBytes(const ShownDocument& document, ValueHandle value,
                          const DisplayFormat& format) {
  if (IsContainer(document.Kind(value))) return CopyCompactBytes(document, value);
  return CopyValueText(document.ReadValue(value).value, format).toUtf8();
}

QByteArray CopyCompactBytes(const ShownDocument& document, ValueHandle value) {
  // The text a value spans is about its compact text's size, known at once.
  return ClipboardBytes::Written(
      [&](const ClipboardBytes::Sink& sink) { return document.WriteCompact(value, sink); },
      document.SpannedBytes(value).value_or(0));
}

std::optional<QString> CopyKeyText(const ujson::TZAbstractObject& container, int32_t row) {
  if (container.Kind() != ValueKind::kObject) return std::nullopt;
  const auto& object = *container.As<ujson::TJSONObject>();
  if (row < 0 || row >= object.Count()) return std::nullopt;
  return FromDocumentText(object.KeyAt(row));
}

namespace {
constexpr int32_t kIndentStep = 2;
}  // namespace

QString CopyIndentedText(const ujson::TZAbstractObject* value) {
  return EditorTextFromDocument(ujson::TJSONObject::IndentedValueText(value, kIndentStep, 0));
}

QByteArray CopyIndentedBytes(const ShownDocument& document, ValueHandle value) {
  // The indented text is at least about the size of the text it spans.
  return ClipboardBytes::Written(
      [&](const ClipboardBytes::Sink& sink) {
        return document.WriteIndented(value, kIndentStep, sink, 0);
      },
      document.SpannedBytes(value).value_or(0));
}

}  // namespace vantory
