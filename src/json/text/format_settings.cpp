// Format settings for JSON text.
#include <ujson/format_settings.h>

namespace ujson {

void MakeFormatSettings(TFormatSettings& settings) {
  settings = TFormatSettings{};
  settings.DecimalSeparator = '.';
  settings.ThousandSeparator = ',';
}

TFormatSettings JsonFormatSettings() {
  TFormatSettings settings;
  MakeFormatSettings(settings);
  return settings;
}

}  // namespace ujson
