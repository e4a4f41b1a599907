// Locale format settings used by the float text rules; only the separators matter.
#pragma once

namespace ujson {

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};

// Fills settings for JSON text: decimal separator '.', thousands separator ','.
void MakeFormatSettings(TFormatSettings& settings);

// The same as a value, for call sites that want an expression.
TFormatSettings JsonFormatSettings();

}  // namespace ujson
