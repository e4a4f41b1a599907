// JSON string literals: how keys and string values are quoted and escaped.
#pragma once

#include <string_view>

#include "writer/text_buffer.h"

namespace ujson {

// Appends text in quotation marks. Escaped: '"' and '\\'; '/' only right after
// '<' in the input; BS, TAB, LF, FF, CR as \b \t \n \f \r; every other code
// below 32 as \u00XX; in UTF-8 a surrogate half kept on its own (its 3-byte
// form) as \uD800 to \uDFFF. Other bytes from 127 to 255 are written as they are.
void AppendQuoted(TextBuffer& out, std::string_view text);

}  // namespace ujson
