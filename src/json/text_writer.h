// The JSON writers: compact and indented text of any value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <ujson/json_array.h>
#include <ujson/values.h>

namespace ujson::detail {

// No value (an absent item) is written as null.
std::string CompactText(const TZAbstractObject* value);
std::string IndentedText(const TZAbstractObject* value, int32_t step, int32_t indent);
// The items' compact texts with separator between them.
std::string JoinedText(const TJSONArray& array, std::string_view separator);
// A JSON string literal, with its quotation marks.
std::string QuotedText(std::string_view text);
std::string NumberText(const Number& value);

}  // namespace ujson::detail
