// A flat button that shows its glyph and caption as one pair, 4 px apart,
// centred in the button; its border shows only under the mouse.
#pragma once

#include <QToolButton>

namespace vantory {

class FlatGlyphButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit FlatGlyphButton(QWidget* parent = nullptr);

  static constexpr int kGlyphGap = 4;

  // Where the glyph is drawn; the caption follows kGlyphGap to its right.
  QRect GlyphRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantory
