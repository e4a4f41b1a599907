// A tool tip's text kept readable: long lines are broken into rows, and a text
// of more rows than a tip can show ends with an ellipsis.
#pragma once

#include <QString>

namespace vantory {

inline constexpr qsizetype kTipRowChars = 100;
inline constexpr qsizetype kTipMaxRows = 12;

QString TipText(const QString& text);

}  // namespace vantory
