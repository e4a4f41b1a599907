// Reading UTF-8 one scalar value at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ujson::query::detail {

struct Utf8Char {
  char32_t value = 0;
  std::size_t length = 0;  // 0: not a well-formed sequence
};

// The scalar value starting at text[at]; overlong forms, surrogates and
// values beyond U+10FFFF are not well-formed.
Utf8Char DecodeUtf8(std::string_view text, std::size_t at) noexcept;

// Scalar values in text; a byte that starts no well-formed sequence counts as one.
std::size_t CountScalars(std::string_view text) noexcept;

void AppendUtf8(char32_t value, std::string& out);

}  // namespace ujson::query::detail
