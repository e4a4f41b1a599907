// How the list pane writes numbers: with the user's own decimal separator.
#pragma once

#include <QString>

namespace vantory {

class DisplayFormat {
 public:
  // The decimal separator of the default QLocale (the user's, unless changed).
  static DisplayFormat FromUserLocale();
  explicit DisplayFormat(QString decimal_separator);

  // The float text rule (general form, 15 significant digits) with this separator.
  QString DoubleText(double value) const;
  const QString& DecimalSeparator() const noexcept { return decimal_separator_; }

 private:
  QString decimal_separator_;
};

}  // namespace vantory
