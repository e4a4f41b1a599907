// The texts that the copy actions put on the clipboard.
#pragma once

#include <ujson/values.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "document/shown_document.h"
#include "document/value_handle.h"
#include "text/display_format.h"

namespace vantory {

// "Copy value": a string's own text (no quotes, no escapes), a number as the
// list shows it, an object or array as compact JSON, "true", "false" or "null"
// (an absent item too).
QString CopyValueText(const ujson::TZAbstractObject* value, const DisplayFormat& format);

// The same as the clipboard's UTF-8 bytes; a container's JSON goes there
// without a UTF-16 copy.
QByteArray CopyValueBytes(const ujson::TZAbstractObject* value, const DisplayFormat& format);
// The same for a value of document, a container's JSON written by the document.
QByteArray CopyValueBytes(const ShownDocument& document, ValueHandle value,
                          const DisplayFormat& format);

// A value's compact JSON, as the library writes it.
QByteArray CopyCompactBytes(const ShownDocument& document, ValueHandle value);

// "Copy key": the key of row's member in container; none for an array's item
// or anything that is no object.
std::optional<QString> CopyKeyText(const ujson::TZAbstractObject& container, int32_t row);

// "Copy as indented JSON": the value written with step 2, lines ending in LF.
QString CopyIndentedText(const ujson::TZAbstractObject* value);
QByteArray CopyIndentedBytes(const ShownDocument& document, ValueHandle value);

}  // namespace vantory
