// The colours of the syntax kinds and of the find and error marks, one set for
// light backgrounds and one for dark.
#pragma once

#include <QColor>
#include <QPalette>

#include "colour/syntax_spans.h"

namespace vantory {

struct SyntaxPalette {
  QColor key, string, number, keyword, punctuation, comment, lenient;
  QColor find_mark;   // behind a find match
  QColor error_mark;  // behind the text a parse error points at

  QColor ForKind(SyntaxKind kind) const;

  // Every colour of both sets reads at 4.5:1 or more on white and black
  // backgrounds of its kind, and over its own marks.
  static const SyntaxPalette& Light();
  static const SyntaxPalette& Dark();
  // The dark set when the palette's base is darker than its text.
  static const SyntaxPalette& For(const QPalette& palette);
};

}  // namespace vantory
