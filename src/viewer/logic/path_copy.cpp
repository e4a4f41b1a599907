// What each copy command puts on the clipboard for a member, item or node.
#include "logic/path_copy.h"

#include "logic/copy_text.h"
#include "logic/text_conversion.h"

namespace vantory {
namespace {

std::optional<QString> SequenceText(const ujson::TJSONDocument& document, CopyKind kind) {
  if (kind == CopyKind::kValue) return EditorTextFromDocument(document.AsText());
  return EditorTextFromDocument(document.AsIndentedText(2));
}

}  // namespace

std::optional<QString> PathCopyText(const ujson::TJSONDocument& document,
                                    std::span<const PathStep> path, CopyKind kind,
                                    const DisplayFormat& format) {
  switch (kind) {
    case CopyKind::kPath:
      return JsonPathText(path);
    case CopyKind::kJqPath:
      return JqPathText(path);
    case CopyKind::kKey:
      if (path.empty() || !path.back().member) return std::nullopt;
      return FromDocumentText(path.back().key);
    case CopyKind::kValue:
    case CopyKind::kIndented:
      break;
  }
  if (path.empty() && document.IsSequence()) return SequenceText(document, kind);
  // An item left out between commas has no value and copies as null.
  const ujson::TZAbstractObject* value = ValueAtPath(document.Root(), path);
  return kind == CopyKind::kValue ? CopyValueText(value, format) : CopyIndentedText(value);
}

}  // namespace vantory
