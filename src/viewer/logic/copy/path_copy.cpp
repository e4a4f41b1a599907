// What each copy command puts on the clipboard for a member, item or node.
#include "copy/path_copy.h"

#include "copy/copy_text.h"
#include "document/parsed_document.h"
#include "model/compact_size.h"
#include "text/text_conversion.h"

namespace vantory {

std::optional<QByteArray> PathCopyBytes(const ShownDocument& document,
                                        std::span<const PathStep> path, ValueHandle value,
                                        CopyKind kind, const DisplayFormat& format) {
  switch (kind) {
    case CopyKind::kPath:
      return JsonPathText(path).toUtf8();
    case CopyKind::kJqPath:
      return JqPathText(path).toUtf8();
    case CopyKind::kKey:
      if (path.empty() || !path.back().member) return std::nullopt;
      return FromDocumentText(path.back().key).toUtf8();
    case CopyKind::kValue:
      return CopyValueBytes(document, value, format);
    case CopyKind::kJson:
      return CopyCompactBytes(document, value);
    case CopyKind::kIndented:
      break;
  }
  return CopyIndentedBytes(document, value);
}

bool MayTakeLong(const ShownDocument& document, ValueHandle value, CopyKind kind) {
  if (kind == CopyKind::kKey || kind == CopyKind::kPath || kind == CopyKind::kJqPath) return false;
  const ujson::ValueKind value_kind = document.Kind(value);
  return value_kind == ujson::ValueKind::kObject || value_kind == ujson::ValueKind::kArray;
}

qint64 MeasureCopyBytes(const ShownDocument& document, ValueHandle value, CopyKind kind) {
  if (!MayTakeLong(document, value, kind)) return 0;
  // A text read through an index measures by the bytes the value spans: a
  // count would cost as much as the copy, before the question could come.
  if (const std::optional<std::size_t> spanned = document.SpannedBytes(value)) {
    return static_cast<qint64>(*spanned);
  }
  const ujson::TJSONDocument* parsed = document.Parsed();
  if (value == document.Root() && parsed->IsSequence()) {
    CompactSize size(*parsed);
    while (!size.Step(1 << 16)) {
    }
    return static_cast<qint64>(size.Bytes());
  }
  return static_cast<qint64>(CompactSize::Of(ParsedDocument::ValueOf(value)));
}

}  // namespace vantory
