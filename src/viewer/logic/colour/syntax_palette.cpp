#include "colour/syntax_palette.h"

#include "model/image_index.h"

namespace vantory {

QColor SyntaxPalette::ForKind(SyntaxKind kind) const {
  switch (kind) {
    case SyntaxKind::kKey:
      return key;
    case SyntaxKind::kString:
      return string;
    case SyntaxKind::kNumber:
      return number;
    case SyntaxKind::kKeyword:
      return keyword;
    case SyntaxKind::kPunctuation:
      return punctuation;
    case SyntaxKind::kComment:
      return comment;
    case SyntaxKind::kLenient:
      return lenient;
  }
  return punctuation;
}

const SyntaxPalette& SyntaxPalette::Light() {
  static const SyntaxPalette light{
      QColor(0x04, 0x51, 0xA5), QColor(0xA3, 0x15, 0x15), QColor(0x0B, 0x6E, 0x4F),
      QColor(0x8B, 0x00, 0x8B), QColor(0x40, 0x40, 0x40), QColor(0x45, 0x63, 0x45),
      QColor(0x8A, 0x4B, 0x00), QColor(0xFF, 0xF3, 0xA0), QColor(0xFF, 0xDC, 0xDC)};
  return light;
}

const SyntaxPalette& SyntaxPalette::Dark() {
  static const SyntaxPalette dark{
      QColor(0x9C, 0xDC, 0xFE), QColor(0xDD, 0xA8, 0x8E), QColor(0xB5, 0xCE, 0xA8),
      QColor(0x7F, 0xB2, 0xE8), QColor(0xD4, 0xD4, 0xD4), QColor(0x8D, 0xB9, 0x7A),
      QColor(0xDC, 0xDC, 0xAA), QColor(0x42, 0x38, 0x00), QColor(0x5A, 0x1E, 0x1E)};
  return dark;
}

const SyntaxPalette& SyntaxPalette::For(const QPalette& palette) {
  return IsDarkPalette(palette) ? Dark() : Light();
}

}  // namespace vantory
