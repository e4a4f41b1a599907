// The layouts of the text pane's rows, made when a row is first shown or
// measured and kept by where the row starts, which stays put when a line
// learnt above renumbers the rows.
#pragma once

#include <QFont>
#include <QTextLayout>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace vantory {

class TextPaneGeometry;

class RowLayouts {
 public:
  explicit RowLayouts(const TextPaneGeometry& geometry) : geometry_(geometry) {}

  // Layouts of another font are no longer of use.
  void SetFont(const QFont& font);
  QTextLayout& Of(int64_t row) const;
  // After the rows changed: a new text, width or font.
  void Forget() noexcept { layouts_.clear(); }
  // Starts afresh once more than a few screens of rows are kept.
  void Trim() noexcept;

 private:
  const TextPaneGeometry& geometry_;
  QFont font_;
  mutable std::map<std::pair<int64_t, std::size_t>, std::unique_ptr<QTextLayout>> layouts_;
};

}  // namespace vantory
