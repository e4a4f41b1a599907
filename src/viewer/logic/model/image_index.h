// Indices into the image list Pix, and the list itself.
#pragma once

#include <QIcon>
#include <QPalette>
#include <array>
#include <optional>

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

// Whether a palette shows light text on a dark ground.
bool IsDarkPalette(const QPalette& palette);

// A picture of the program's resources with its name@2x.png variant, which
// high-density screens get instead of an enlarged copy.
QIcon PictureIcon(const QString& path);

// The eight 20 x 20 icons, loaded from the program's resources. Their signs
// are black; under a dark palette they are shown in light variants (colours
// inverted, transparency kept), so that they never vanish into the ground.
class Pix {
 public:
  // The icon for the application's palette as it is now.
  const QIcon& At(int index) const;

 private:
  void Load(bool dark) const;

  mutable std::array<QIcon, kImageCount> icons_;
  mutable std::optional<bool> dark_;
};

}  // namespace vantory
