// The source window's text holds one JSON object. Any other text is refused
// with what it holds, where that starts, and where it can be opened instead.
#pragma once

#include <ujson/json_document.h>

#include <QString>
#include <cstddef>
#include <optional>
#include <string_view>

#include "load/document_load.h"

namespace vantory {

// What the top of a document is, as the refusal names it: "a JSON array", "a
// JSON string value", "a sequence of JSON values" and so on.
QString HeldValueText(const ujson::TJSONDocument& document);

// The syntax failure for a parsed text that is not one object, or nothing
// when it is. It points at the value that is not an object (a sequence's
// second value), and says to open such texts elsewhere.
std::optional<LoadFailure> NotOneObject(std::string_view text,
                                        const ujson::TJSONDocument& document);

// The 0-based byte where a value of text starts once skip_values values have
// been read, as the parser finds it past blanks and comments; nothing when no
// value follows there.
std::optional<std::size_t> ValueStart(std::string_view text, int skip_values = 0);

}  // namespace vantory
