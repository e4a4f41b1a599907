// JSON string literals: how keys and string values are quoted and escaped.
#pragma once

#include <string_view>

#include "writer/text_buffer.h"

namespace ujson {

// Appends text in quotation marks. Escaped: '"' and '\\'; '/' only right after
// '<' in the input; TAB, LF, FF, CR as \t \n \f \r; every other code below 32
// (BS included, which the tokenizer would read back as the letter b) as \u00XX.
// Bytes 127 to 255 are written as they are.
void AppendQuoted(TextBuffer& out, std::string_view text);

}  // namespace ujson
