// Text as the panes display it: invisible format characters (bidirectional
// controls, zero-width characters, the byte order mark) become visible
// \uXXXX escapes, so that a key cannot pass for another one.
#pragma once

#include <QString>

namespace vantory {

// Every character of Unicode category Cf as \uXXXX (upper-case hex; a
// character beyond U+FFFF as its two surrogate escapes); the rest unchanged.
QString VisibleText(const QString& text);

}  // namespace vantory
