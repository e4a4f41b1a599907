// The wrapped rows of a text, cut into rows of a fixed number of cells.
#include "text_pane/text_rows.h"

#include <algorithm>

namespace vantory {
namespace {

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// Cells of the character that starts with lead.
std::size_t CellsOf(unsigned char lead) noexcept { return lead < 0xE0 ? 1 : 2; }

}  // namespace

void TextRows::Reindex(std::size_t columns, ujson::CodePage code_page) {
  columns_ = std::max<std::size_t>(1, columns);
  code_page_ = code_page;
  wrapped_.clear();
  starts_.clear();
  extra_rows_ = 0;
  ++generation_;
  if (!lines_.InMemory()) return;
  const int64_t line_count = lines_.LineCount();
  for (int64_t line = 0; line < line_count; ++line) Learn(line);
  wrapped_.shrink_to_fit();
  starts_.shrink_to_fit();
}

void TextRows::Learn(int64_t line) const {
  if (line < 0 || line >= lines_.LineCount()) return;
  const std::string_view bytes = lines_.Line(line);
  // A line of no more bytes than a row has cells always fits.
  if (bytes.size() <= columns_ || WrappedLine(line) != nullptr) return;
  CutLine(line, bytes);
}

bool TextRows::IsAscii(std::string_view bytes) const noexcept {
  if (code_page_ != ujson::CodePage::kUtf8) return true;  // one byte, one character
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void TextRows::CutLine(int64_t line, std::string_view bytes) const {
  Wrapped wrapped{line, FirstRowOf(line), 0, -1};
  if (IsAscii(bytes)) {
    wrapped.rows = static_cast<int64_t>((bytes.size() + columns_ - 1) / columns_);
  } else {
    const std::size_t first = starts_.size();
    starts_.push_back(0);
    std::size_t cells = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (IsContinuation(c)) continue;
      const std::size_t width = CellsOf(c);
      if (cells > 0 && cells + width > columns_) {
        starts_.push_back(i);
        cells = 0;
      }
      cells += width;
    }
    wrapped.rows = static_cast<int64_t>(starts_.size() - first);
    wrapped.starts = static_cast<int64_t>(first);
    if (wrapped.rows == 1) {
      starts_.pop_back();  // fits after all
      return;
    }
  }
  // Lines learnt later than the ones below them shift those down.
  const auto at = std::upper_bound(wrapped_.begin(), wrapped_.end(), line,
                                   [](int64_t l, const Wrapped& w) { return l < w.line; });
  for (auto below = at; below != wrapped_.end(); ++below) below->first_row += wrapped.rows - 1;
  wrapped_.insert(at, wrapped);
  extra_rows_ += wrapped.rows - 1;
  ++generation_;
}

const TextRows::Wrapped* TextRows::WrappedLine(int64_t line) const noexcept {
  const auto it = std::lower_bound(wrapped_.begin(), wrapped_.end(), line,
                                   [](const Wrapped& w, int64_t l) { return w.line < l; });
  return it != wrapped_.end() && it->line == line ? &*it : nullptr;
}

int64_t TextRows::RowsOfLine(int64_t line) const {
  Learn(line);
  const Wrapped* wrapped = WrappedLine(line);
  return wrapped ? wrapped->rows : 1;
}

int64_t TextRows::FirstRowOf(int64_t line) const noexcept {
  const auto it = std::lower_bound(wrapped_.begin(), wrapped_.end(), line,
                                   [](const Wrapped& w, int64_t l) { return w.line < l; });
  if (it == wrapped_.begin()) return line;
  const Wrapped& before = *(it - 1);
  return line + (before.first_row - before.line) + (before.rows - 1);
}

int64_t TextRows::LineOfRow(int64_t row) const noexcept {
  row = std::clamp<int64_t>(row, 0, RowCount() - 1);
  const auto it = std::upper_bound(wrapped_.begin(), wrapped_.end(), row,
                                   [](int64_t r, const Wrapped& w) { return r < w.first_row; });
  if (it == wrapped_.begin()) return row;
  const Wrapped& before = *(it - 1);
  const int64_t after = before.first_row + before.rows;
  return row < after ? before.line : before.line + 1 + (row - after);
}

bool TextRows::IsLastRowOfLine(int64_t row) const {
  const int64_t line = LineOfRow(row);
  return row == FirstRowOf(line) + RowsOfLine(line) - 1;
}

std::size_t TextRows::StartInLine(const Wrapped& wrapped, int64_t row) const noexcept {
  if (wrapped.starts >= 0) return starts_[static_cast<std::size_t>(wrapped.starts + row)];
  return static_cast<std::size_t>(row) * columns_;
}

// A row refers to a line not yet learnt only as its first row, and learning
// a line moves no row up to its first: so a row asked about keeps its meaning.
std::size_t TextRows::RowStart(int64_t row) const {
  const int64_t line = LineOfRow(row);
  Learn(line);
  const Wrapped* wrapped = WrappedLine(line);
  return wrapped ? StartInLine(*wrapped, row - wrapped->first_row) : 0;
}

std::size_t TextRows::RowEnd(int64_t row) const {
  const int64_t line = LineOfRow(row);
  Learn(line);
  const Wrapped* wrapped = WrappedLine(line);
  if (wrapped == nullptr || row + 1 >= wrapped->first_row + wrapped->rows) {
    return lines_.Line(line).size();
  }
  return StartInLine(*wrapped, row + 1 - wrapped->first_row);
}

std::string_view TextRows::Row(int64_t row) const {
  const std::size_t start = RowStart(row);
  return lines_.Line(LineOfRow(row)).substr(start, RowEnd(row) - start);
}

int64_t TextRows::RowOf(TextPosition position, bool row_end) const {
  const int64_t line = std::clamp<int64_t>(position.line, 0, lines_.LineCount() - 1);
  Learn(line);
  const Wrapped* wrapped = WrappedLine(line);
  if (wrapped == nullptr) return FirstRowOf(line);
  const std::size_t offset = std::min(position.byte, lines_.Line(line).size());
  int64_t row = 0;
  if (wrapped->starts < 0) {
    row = std::min<int64_t>(static_cast<int64_t>(offset / columns_), wrapped->rows - 1);
  } else {
    const auto first = starts_.begin() + wrapped->starts;
    row = std::upper_bound(first, first + wrapped->rows, offset) - first - 1;
  }
  if (row_end && row > 0 && StartInLine(*wrapped, row) == offset) --row;
  return wrapped->first_row + row;
}

}  // namespace vantory
