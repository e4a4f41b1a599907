// Texts of any size written in pieces, so that none is ever held whole.
#pragma once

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

}  // namespace ujson
