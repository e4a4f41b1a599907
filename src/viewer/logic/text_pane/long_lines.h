// Whether a text holds a line too long to lay out word by word at once.
#pragma once

#include <QStringView>

namespace vantory {

// Lines longer than this are wrapped anywhere: finding word breaks in a line
// costs time that grows with the square of its length.
inline constexpr qsizetype kLongLineChars = 10'000;

bool HasLineLongerThan(QStringView text, qsizetype limit = kLongLineChars) noexcept;

}  // namespace vantory
