// What each copy command puts on the clipboard for a member, item or node.
#include "copy/path_copy.h"

#include <ujson/json_object.h>

#include "copy/clipboard_bytes.h"
#include "copy/copy_text.h"
#include "model/compact_size.h"
#include "text/text_conversion.h"

namespace vantory {
namespace {

QByteArray SequenceBytes(const ujson::TJSONDocument& document, CopyKind kind) {
  if (kind != CopyKind::kIndented) return ClipboardBytes::CompactLines(document.Root());
  return ClipboardBytes::FromDocument(document.AsIndentedText(2));
}

}  // namespace

std::optional<QByteArray> PathCopyBytes(const ujson::TJSONDocument& document,
                                        std::span<const PathStep> path, CopyKind kind,
                                        const DisplayFormat& format) {
  switch (kind) {
    case CopyKind::kPath:
      return JsonPathText(path).toUtf8();
    case CopyKind::kJqPath:
      return JqPathText(path).toUtf8();
    case CopyKind::kKey:
      if (path.empty() || !path.back().member) return std::nullopt;
      return FromDocumentText(path.back().key).toUtf8();
    case CopyKind::kValue:
    case CopyKind::kIndented:
    case CopyKind::kJson:
      break;
  }
  if (path.empty() && document.IsSequence()) return SequenceBytes(document, kind);
  // An item left out between commas has no value and copies as null.
  const ujson::TZAbstractObject* value = ValueAtPath(document.Root(), path);
  switch (kind) {
    case CopyKind::kValue:
      return CopyValueBytes(value, format);
    case CopyKind::kJson:
      return ClipboardBytes::CompactJson(value);
    default:
      return CopyIndentedBytes(value);
  }
}

bool MayTakeLong(const ujson::TJSONDocument& document, std::span<const PathStep> path,
                 CopyKind kind) {
  if (kind == CopyKind::kKey || kind == CopyKind::kPath || kind == CopyKind::kJqPath) return false;
  const ujson::TZAbstractObject* value = ValueAtPath(document.Root(), path);
  return value != nullptr &&
         (value->Kind() == ujson::ValueKind::kObject || value->Kind() == ujson::ValueKind::kArray);
}

qint64 MeasureCopyBytes(const ujson::TJSONDocument& document, std::span<const PathStep> path,
                        CopyKind kind) {
  if (!MayTakeLong(document, path, kind)) return 0;
  if (path.empty() && document.IsSequence()) {
    CompactSize size(document);
    while (!size.Step(1 << 16)) {
    }
    return static_cast<qint64>(size.Bytes());
  }
  return static_cast<qint64>(CompactSize::Of(ValueAtPath(document.Root(), path)));
}

}  // namespace vantory
