// The raised button bars of both windows and their flat glyph buttons.
#pragma once

#include <QRect>
#include <QString>

class QFrame;
class QToolButton;
class QWidget;

namespace vantory {

inline constexpr int kButtonBarHeight = 40;

// A bar 40 px high with a raised 1 px bevel that takes no focus.
QFrame* MakeButtonBar(QWidget* parent);
// A flat button at fixed bounds with a 22 x 22 glyph left of its caption; it takes no focus
// and its caption is its accessible name.
QToolButton* MakeFlatButton(QWidget* bar, const QString& caption, const QString& glyph_path,
                            const QRect& bounds);

}  // namespace vantory
