// The texts File > Save As and Export Node write: indented, compact, or JSON
// Lines, each the library's own bytes, handed on in pieces.
#pragma once

#include <ujson/text_output.h>
#include <ujson/values.h>

#include <QString>
#include <cstdint>

#include "document/shown_document.h"

namespace vantory {

enum class SaveFormat { kIndented, kCompact, kJsonLines };

// The step of the indented text, the one the text pane shows.
inline constexpr int32_t kSaveIndentStep = 2;

// What to write: a value, or the values of a sequence in turn.
struct SaveSource {
  const ujson::TZAbstractObject* value = nullptr;  // nullptr writes "null"
  bool sequence = false;
};

// The same named by a document's handle, written through the document, so
// that an indexed document is written from its text.
struct ShownSaveSource {
  const ShownDocument* document = nullptr;
  ValueHandle value;
  bool sequence = false;
};

// JSON Lines needs items to put one a line: an array or a sequence.
bool CanSaveAs(const SaveSource& source, SaveFormat format) noexcept;
bool CanSaveAs(const ShownSaveSource& source, SaveFormat format);

// Writes the text to sink: a value as TJSONObject::ValueText or
// IndentedValueText writes it; a sequence as TJSONDocument::AsText or
// AsIndentedText does, CR LF between values; JSON Lines as each item's compact
// text followed by LF. False when the sink stopped it, or when the format
// cannot write the source.
bool WriteSaveText(const SaveSource& source, SaveFormat format, const ujson::TextSink& sink);
bool WriteSaveText(const ShownSaveSource& source, SaveFormat format, const ujson::TextSink& sink);

// The caption of a format in the save box, and the format of a caption.
QString SaveFormatFilter(SaveFormat format);
SaveFormat SaveFormatOfFilter(const QString& filter);

}  // namespace vantory
