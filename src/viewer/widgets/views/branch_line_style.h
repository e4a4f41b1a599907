// Tree branches drawn as a classic desktop tree draws them: dotted grey lines
// that connect each node to its parent and siblings, and small boxed plus and
// minus buttons. The Fusion style draws no lines at all.
#pragma once

#include <QProxyStyle>

namespace vantory {

class BranchLineStyle final : public QProxyStyle {
  Q_OBJECT

 public:
  // Draws over the application's style; the style is owned by parent.
  explicit BranchLineStyle(QObject* parent);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace vantory
