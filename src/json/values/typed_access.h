// The typed accessors' conversions, shared by objects and arrays. Each gives
// nullopt for a value of a kind it does not take; the container then raises
// its own error, which names the member.
#pragma once

#include <optional>

#include <ujson/values.h>

namespace ujson::detail {

// JsonFalse or JsonTrue, or a string matching "false" or "true" ignoring case.
std::optional<bool> BooleanOf(const TZAbstractObject& value);
// A number's double, or a string read by the float text rule, whose
// conversion errors pass on as they are.
std::optional<double> DoubleOf(const TZAbstractObject& value);

}  // namespace ujson::detail
