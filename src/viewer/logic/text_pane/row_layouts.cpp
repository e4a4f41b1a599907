// The layouts of the text pane's rows.
#include "text_pane/row_layouts.h"

#include <ujson/code_page.h>

#include "text/text_conversion.h"
#include "text_pane/row_layout.h"
#include "text_pane/text_pane_geometry.h"

namespace vantory {
namespace {

// Layouts kept before the cache starts afresh: a few screens of rows.
constexpr std::size_t kMaxCachedLayouts = 1024;

// UTF-16 units of the character that a byte starts (0 for a UTF-8 continuation).
int Utf16Units(unsigned char byte, bool utf8) {
  if (!utf8 || byte < 0x80) return 1;
  if ((byte & 0xC0) == 0x80) return 0;
  return byte >= 0xF0 ? 2 : 1;
}

}  // namespace

void RowLayouts::SetFont(const QFont& font) {
  font_ = font;
  Forget();
}

void RowLayouts::SetColours(const SyntaxPalette* palette, SyntaxDialect dialect) {
  palette_ = palette;
  if (colours_.Dialect() != dialect) colours_ = LineColours(dialect);
  for (std::size_t kind = 0; kind < kind_formats_.size() && palette != nullptr; ++kind)
    kind_formats_[kind].setForeground(palette->ForKind(static_cast<SyntaxKind>(kind)));
  Forget();
}

void RowLayouts::ForgetText() {
  colours_.Forget();
  Forget();
}

QList<QTextLayout::FormatRange> RowLayouts::RowFormats(int64_t row) const {
  QList<QTextLayout::FormatRange> formats;
  if (palette_ == nullptr) return formats;
  const TextRows& rows = geometry_.Rows();
  const PaneLines& lines = geometry_.Lines();
  const int64_t line = rows.LineOfRow(row);
  const std::size_t start = rows.RowStart(row);
  const std::string_view bytes = lines.Line(line);
  const std::string_view row_bytes = rows.Row(row);
  const std::vector<SyntaxSpan> spans = colours_.Spans(
      line, bytes, start, rows.RowEnd(row), [&lines](int64_t other) { return lines.Line(other); });
  // Byte offsets to columns of the row's text, in one walk along it.
  const bool utf8 = ujson::ActiveCodePage() == ujson::CodePage::kUtf8;
  std::size_t byte = 0;
  int column = 0;
  auto column_at = [&](std::size_t offset) {
    for (; byte < offset && byte < row_bytes.size(); ++byte)
      column += Utf16Units(static_cast<unsigned char>(row_bytes[byte]), utf8);
    return column;
  };
  for (const SyntaxSpan& span : spans) {
    QTextLayout::FormatRange range;
    range.start = column_at(span.start - start);
    range.length = column_at(span.start + span.length - start) - range.start;
    range.format = kind_formats_[static_cast<std::size_t>(span.kind)];
    formats.append(range);
  }
  return formats;
}

QTextLayout& RowLayouts::Of(int64_t row) const {
  const TextRows& rows = geometry_.Rows();
  std::unique_ptr<QTextLayout>& slot = layouts_[{rows.LineOfRow(row), rows.RowStart(row)}];
  if (!slot) slot = LayOutRow(FromDocumentText(rows.Row(row)), font_, RowFormats(row));
  return *slot;
}

void RowLayouts::Trim() noexcept {
  if (layouts_.size() > kMaxCachedLayouts) layouts_.clear();
}

}  // namespace vantory
