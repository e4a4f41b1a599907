// Texts of any size written in pieces, so that none is ever held whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace ujson {

class TZAbstractObject;

// Takes the next piece of a text; false stops the writing.
using TextSink = std::function<bool(std::string_view piece)>;

// The compact JSON text of value (null for none), the same bytes as
// TJSONObject::ValueText, handed to sink in pieces of about 64 KB (a long
// string comes whole). False when the sink stopped it.
bool WriteCompactText(const TZAbstractObject* value, const TextSink& sink);

// The indented JSON text of value, the same bytes as
// TJSONObject::IndentedValueText(value, step, indent), in pieces likewise.
bool WriteIndentedText(const TZAbstractObject* value, int32_t step, const TextSink& sink,
                       int32_t indent = 0);

}  // namespace ujson
