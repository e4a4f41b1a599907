// How the list pane writes numbers: with the user's own decimal separator.
#include "logic/display_format.h"

#include <ujson/format_settings.h>
#include <ujson/number_text.h>

#include <QLocale>
#include <utility>

#include "logic/text_conversion.h"

namespace vantory {

DisplayFormat DisplayFormat::FromUserLocale() { return DisplayFormat(QLocale().decimalPoint()); }

DisplayFormat::DisplayFormat(QString decimal_separator)
    : decimal_separator_(std::move(decimal_separator)) {
  if (decimal_separator_.isEmpty()) decimal_separator_ = QStringLiteral(".");
}

QString DisplayFormat::DoubleText(double value) const {
  const bool one_byte =
      decimal_separator_.size() == 1 && decimal_separator_.front().unicode() < 0x80;
  ujson::TFormatSettings settings = ujson::JsonFormatSettings();
  if (one_byte) settings.DecimalSeparator = static_cast<char>(decimal_separator_.front().unicode());
  QString text = FromDocumentText(ujson::FloatText(value, settings));
  // A separator that is no single byte (U+066B, say) replaces the JSON one afterwards.
  if (!one_byte) text.replace(QLatin1Char('.'), decimal_separator_);
  return text;
}

}  // namespace vantory
