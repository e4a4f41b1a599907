// The JSON writers: compact and indented text of any value.
#pragma once

#include <ujson/text_output.h>

#include <cstdint>
#include <string>
#include <string_view>

#include <ujson/json_array.h>
#include <ujson/values.h>

namespace ujson::detail {

// No value (an absent item) is written as null.
std::string CompactText(const TZAbstractObject* value);
// The same in pieces to sink; false when the sink stopped it.
bool WriteCompact(const TZAbstractObject* value, const TextSink& sink);
std::string IndentedText(const TZAbstractObject* value, int32_t step, int32_t indent);
// The same in pieces to sink; false when the sink stopped it.
bool WriteIndented(const TZAbstractObject* value, int32_t step, int32_t indent,
                   const TextSink& sink);
// The items' compact texts with separator between them.
std::string JoinedText(const TJSONArray& array, std::string_view separator);
// A JSON string literal, with its quotation marks.
std::string QuotedText(std::string_view text);
std::string NumberText(const Number& value);

}  // namespace ujson::detail
