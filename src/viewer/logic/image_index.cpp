// Indices into the image list Pix, and the list itself.
#include "logic/image_index.h"

#include <QString>

namespace vantory {

Pix::Pix() {
  for (int i = 0; i < kImageCount; ++i) {
    icons_[static_cast<size_t>(i)] = QIcon(QStringLiteral(":/icons/pix%1.png").arg(i));
  }
}

const QIcon& Pix::At(int index) const {
  static const QIcon none;
  if (index < 0 || index >= kImageCount) return none;
  return icons_[static_cast<size_t>(index)];
}

}  // namespace vantory
