// Text positions in the messages of failed comparisons.
#pragma once

#include <QTest>

#include "text_pane/text_position.h"

namespace vantory {

inline char* toString(const TextPosition& position) {
  return QTest::toString(QStringLiteral("line %1, byte %2").arg(position.line).arg(position.byte));
}

}  // namespace vantory
