// How the list pane writes numbers: with the user's own decimal separator.
#pragma once

#include <ujson/values.h>

#include <QString>

namespace vantory {

class DisplayFormat {
 public:
  // The decimal separator of the default QLocale (the user's, unless changed).
  static DisplayFormat FromUserLocale();
  explicit DisplayFormat(QString decimal_separator);

  // The digits the JSON writer writes, with this separator: the exact integer
  // a Double keeps, or the float text rule's 15 significant digits where they
  // read back and the fewest that do (at most 17) elsewhere.
  QString DoubleText(const ujson::Double& value) const;
  QString DoubleText(double value) const;
  const QString& DecimalSeparator() const noexcept { return decimal_separator_; }

 private:
  QString decimal_separator_;
};

}  // namespace vantory
