// How the list pane writes numbers: with the user's own decimal separator.
#include "text/display_format.h"

#include <QLocale>
#include <utility>

#include "text/text_conversion.h"

namespace vantory {

DisplayFormat DisplayFormat::FromUserLocale() { return DisplayFormat(QLocale().decimalPoint()); }

DisplayFormat::DisplayFormat(QString decimal_separator)
    : decimal_separator_(std::move(decimal_separator)) {
  if (decimal_separator_.isEmpty()) decimal_separator_ = QStringLiteral(".");
}

QString DisplayFormat::DoubleText(const ujson::Double& value) const {
  const bool one_byte =
      decimal_separator_.size() == 1 && decimal_separator_.front().unicode() < 0x80;
  const char separator = one_byte ? static_cast<char>(decimal_separator_.front().unicode()) : '.';
  QString text = FromDocumentText(value.Text(separator));
  // A separator that is no single byte (U+066B, say) replaces the JSON one afterwards.
  if (!one_byte) text.replace(QLatin1Char('.'), decimal_separator_);
  return text;
}

QString DisplayFormat::DoubleText(double value) const { return DoubleText(ujson::Double(value)); }

}  // namespace vantory
