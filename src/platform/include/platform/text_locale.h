// What the system knows of text: the user's character set and Unicode case.
#pragma once

#include <string>

namespace platform {

// The character set of the user's locale as the system names it ("UTF-8",
// "ISO-8859-15", "CP1252"); empty when the user has chosen none.
std::string UserCharset();

// Unicode simple case mapping of one code point, from the system's tables.
// Where the system has none, only ASCII letters change case.
char32_t LowerCodePoint(char32_t code_point) noexcept;
char32_t UpperCodePoint(char32_t code_point) noexcept;

}  // namespace platform
