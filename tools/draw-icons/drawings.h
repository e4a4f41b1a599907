// The named pictures of the viewer, each drawn at its final size.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace drawicons {

struct NamedImage {
  QString relativePath;  // under the resources folder, e.g. "icons/pix0.png"
  QImage image;
};

// The eight 20 x 20 list and tree icons, pix0 to pix7.
std::vector<NamedImage> signIcons();

// The 22 x 22 button glyphs: source, clear, paste, format, ok, cancel.
std::vector<NamedImage> buttonGlyphs();

// The 22 x 22 tool-bar glyphs: open, reload, back, forward, find, each also
// as name-dark.png with light ink for dark palettes.
std::vector<NamedImage> toolGlyphs();

// The application icon at 16, 32 and 48 pixels.
std::vector<NamedImage> appIcons();

}  // namespace drawicons
