// The window and text fonts, or their closest installed relatives.
#pragma once

#include <QFont>

namespace vantory {

// "Verdana" 8 pt, else DejaVu Sans, else the system font at 8 pt.
QFont WindowFont();
// "Consolas" 10 pt, else DejaVu Sans Mono, else the system's fixed font at 10 pt.
QFont TextFont();

}  // namespace vantory
