// The typed accessors' conversions.
#include "values/typed_access.h"

#include <ujson/format_settings.h>
#include <ujson/number_text.h>

namespace ujson::detail {

std::optional<bool> BooleanOf(const TZAbstractObject& value) {
  const String* text = value.As<String>();
  if (value.IsEqual(JsonFalse) || (text && text->MatchesText("false"))) return false;
  if (value.IsEqual(JsonTrue) || (text && text->MatchesText("true"))) return true;
  return std::nullopt;
}

std::optional<double> DoubleOf(const TZAbstractObject& value) {
  if (const Number* number = value.As<Number>()) return number->AsDouble();
  if (const String* text = value.As<String>()) {
    return FloatFromText(text->Value(), JsonFormatSettings());
  }
  return std::nullopt;
}

}  // namespace ujson::detail
