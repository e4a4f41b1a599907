// The layouts of the text pane's rows.
#include "text_pane/row_layouts.h"

#include "text/text_conversion.h"
#include "text_pane/row_layout.h"
#include "text_pane/text_pane_geometry.h"

namespace vantory {
namespace {

// Layouts kept before the cache starts afresh: a few screens of rows.
constexpr std::size_t kMaxCachedLayouts = 1024;

}  // namespace

void RowLayouts::SetFont(const QFont& font) {
  font_ = font;
  Forget();
}

QTextLayout& RowLayouts::Of(int64_t row) const {
  const TextRows& rows = geometry_.Rows();
  std::unique_ptr<QTextLayout>& slot = layouts_[{rows.LineOfRow(row), rows.RowStart(row)}];
  if (!slot) slot = LayOutRow(FromDocumentText(rows.Row(row)), font_);
  return *slot;
}

void RowLayouts::Trim() noexcept {
  if (layouts_.size() > kMaxCachedLayouts) layouts_.clear();
}

}  // namespace vantory
