// A one-line label that never widens its window: a text longer than the label
// is cut in the middle, and its tool tip shows the whole text. text() stays
// the whole text.
#pragma once

#include <QLabel>

namespace vantory {

class ElidedLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
  // Whether the text does not fit and is shown cut.
  bool Elided() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantory
