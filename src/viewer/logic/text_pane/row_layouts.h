// The layouts of the text pane's rows, made when a row is first shown or
// measured and kept by where the row starts, which stays put when a line
// learnt above renumbers the rows. Each is coloured as it is made, so only the
// rows in sight are ever coloured.
#pragma once

#include <QFont>
#include <QTextCharFormat>
#include <QTextLayout>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "colour/line_colours.h"
#include "colour/syntax_palette.h"

namespace vantory {

class TextPaneGeometry;

class RowLayouts {
 public:
  explicit RowLayouts(const TextPaneGeometry& geometry) : geometry_(geometry) {}

  // Layouts of another font are no longer of use.
  void SetFont(const QFont& font);
  // Colours the rows with palette's set for dialect; nullptr leaves them plain.
  // The palette must outlive the layouts.
  void SetColours(const SyntaxPalette* palette, SyntaxDialect dialect);
  const SyntaxPalette* Colours() const noexcept { return palette_; }
  QTextLayout& Of(int64_t row) const;
  // After the rows changed: a new text, width or font.
  void Forget() noexcept { layouts_.clear(); }
  // After the text changed: its colours are no longer known either.
  void ForgetText();
  // Starts afresh once more than a few screens of rows are kept.
  void Trim() noexcept;

 private:
  QList<QTextLayout::FormatRange> RowFormats(int64_t row) const;

  const TextPaneGeometry& geometry_;
  QFont font_;
  const SyntaxPalette* palette_ = nullptr;
  // One format a kind, shared by every range of that kind.
  std::array<QTextCharFormat, 7> kind_formats_;
  mutable LineColours colours_{SyntaxDialect::kStrict};
  mutable std::map<std::pair<int64_t, std::size_t>, std::unique_ptr<QTextLayout>> layouts_;
};

}  // namespace vantory
