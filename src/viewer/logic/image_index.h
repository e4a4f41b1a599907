// Indices into the image list Pix, and the list itself.
#pragma once

#include <QIcon>
#include <array>

namespace vantory {

enum ImageIndex : int {
  kObjectNodeImage = 0,  // also a null row, whose image is never set
  kArrayNodeImage = 1,
  kStringRowImage = 2,
  kIntegerRowImage = 3,
  kDoubleRowImage = 4,
  kBooleanRowImage = 5,
  kObjectRowImage = 6,
  kArrayRowImage = 7,
};

inline constexpr int kImageCount = 8;

// The eight 20 x 20 icons, loaded from the program's resources.
class Pix {
 public:
  Pix();
  const QIcon& At(int index) const;

 private:
  std::array<QIcon, kImageCount> icons_;
};

}  // namespace vantory
