// What the status bar and the tree say about a value beside its own text: its
// kind, its count of members or items, and the size of its compact text.
#pragma once

#include <ujson/values.h>

#include <QString>
#include <cstddef>
#include <optional>

#include "document/shown_document.h"

namespace vantory {

// "object", "array", "string", "number", "boolean" or "null" (also for an
// absent item, nullptr, which is written as null).
QString KindName(const ujson::TZAbstractObject* value);

// "[100]" for an array of 100 items, "{12}" for an object of 12 members, empty
// for a scalar: drawn beside a caption, never part of it.
QString CountDecoration(const ujson::TZAbstractObject* value);

// "12 members", "1 member", "3 items", "1 item"; empty for a scalar.
QString CountText(const ujson::TZAbstractObject* value);

// The same for a value of a shown document, and for a value of this kind with
// count members or items (for a reader that knows both already).
QString KindName(const ShownDocument& document, ValueHandle value);
QString CountDecoration(const ShownDocument& document, ValueHandle value);
QString CountText(const ShownDocument& document, ValueHandle value);
QString CountDecoration(ujson::ValueKind kind, std::size_t count);
QString CountText(ujson::ValueKind kind, std::size_t count);

// Bytes below 1024 as "512 B"; above, with one decimal in the largest unit that
// keeps the number below 1024: "1.4 KB", "2.0 MB", "3.5 GB" (1 KB = 1024 B).
// The decimal point is always ".", as in the numbers of JSON text.
QString ByteSizeText(std::size_t bytes);

// "object · 12 members · 1.4 KB", "string · 7 B"; without the size while it is
// still being counted.
QString SummaryText(const ujson::TZAbstractObject* value, std::optional<std::size_t> bytes);
QString SummaryText(const ShownDocument& document, ValueHandle value,
                    std::optional<std::size_t> bytes);

}  // namespace vantory
