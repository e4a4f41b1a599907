// The texts File > Save As and Export Node write.
#include "save/save_format.h"

#include <ujson/children.h>

#include <array>
#include <string_view>

namespace vantory {
namespace {

constexpr std::string_view kSequenceSeparator = "\r\n";
constexpr std::string_view kLineEnd = "\n";

bool WriteValue(const ujson::TZAbstractObject* value, SaveFormat format,
                const ujson::TextSink& sink) {
  if (format == SaveFormat::kIndented) {
    return ujson::WriteIndentedText(value, kSaveIndentStep, sink);
  }
  return ujson::WriteCompactText(value, sink);
}

bool WriteValue(const ShownDocument& document, ValueHandle value, SaveFormat format,
                const ujson::TextSink& sink) {
  if (format == SaveFormat::kIndented) {
    return document.WriteIndented(value, kSaveIndentStep, sink, 0);
  }
  return document.WriteCompact(value, sink);
}

struct FormatFilter {
  SaveFormat format;
  const char* filter;
};
constexpr std::array<FormatFilter, 3> kFilters{{
    {SaveFormat::kIndented, "Indented JSON (*.json)"},
    {SaveFormat::kCompact, "Compact JSON (*.json)"},
    {SaveFormat::kJsonLines, "JSON Lines (*.jsonl)"},
}};

}  // namespace

bool CanSaveAs(const SaveSource& source, SaveFormat format) noexcept {
  if (format != SaveFormat::kJsonLines) return true;
  return source.sequence || (source.value != nullptr && source.value->As<ujson::TJSONArray>());
}

bool WriteSaveText(const SaveSource& source, SaveFormat format, const ujson::TextSink& sink) {
  if (!CanSaveAs(source, format)) return false;
  if (!source.sequence && format != SaveFormat::kJsonLines) {
    return WriteValue(source.value, format, sink);
  }
  const ujson::TZAbstractObject& items = *source.value;
  const int32_t count = ujson::ChildCount(items);
  for (int32_t index = 0; index < count; ++index) {
    if (format != SaveFormat::kJsonLines && index > 0 && !sink(kSequenceSeparator)) return false;
    if (!WriteValue(ujson::ChildAt(items, index), format, sink)) return false;
    if (format == SaveFormat::kJsonLines && !sink(kLineEnd)) return false;
  }
  return true;
}

bool CanSaveAs(const ShownSaveSource& source, SaveFormat format) {
  if (format != SaveFormat::kJsonLines) return true;
  return source.sequence || (!source.value.IsAbsent() &&
                             source.document->Kind(source.value) == ujson::ValueKind::kArray);
}

// The document writes a sequence's root with CR LF between its values itself.
bool WriteSaveText(const ShownSaveSource& source, SaveFormat format, const ujson::TextSink& sink) {
  if (!CanSaveAs(source, format)) return false;
  const ShownDocument& document = *source.document;
  if (format != SaveFormat::kJsonLines) return WriteValue(document, source.value, format, sink);
  const std::size_t count = document.Count(source.value);
  ChildRef item;
  for (std::size_t index = 0; index < count; ++index) {
    item = index == 0 ? document.Child(source.value, 0) : document.NextChild(source.value, item);
    if (!document.WriteCompact(item.value, sink) || !sink(kLineEnd)) return false;
  }
  return true;
}

QString SaveFormatFilter(SaveFormat format) {
  for (const FormatFilter& entry : kFilters) {
    if (entry.format == format) return QString::fromLatin1(entry.filter);
  }
  return {};
}

SaveFormat SaveFormatOfFilter(const QString& filter) {
  for (const FormatFilter& entry : kFilters) {
    if (filter == QLatin1String(entry.filter)) return entry.format;
  }
  return SaveFormat::kIndented;
}

}  // namespace vantory
