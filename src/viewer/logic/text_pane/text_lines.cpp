// A text kept as the library's bytes, with the start of every line indexed once.
#include "text_pane/text_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantory {

TextLines::TextLines() { IndexLines(); }

TextLines::TextLines(std::string text) : text_(std::move(text)) { IndexLines(); }

void TextLines::SetText(std::string text) {
  text_ = std::move(text);
  IndexLines();
}

void TextLines::Clear() {
  std::string().swap(text_);
  std::vector<std::size_t>().swap(starts_);
  IndexLines();
}

std::size_t TextLines::LineEnd(int64_t line) const noexcept {
  if (line + 1 >= LineCount()) return text_.size();
  std::size_t end = starts_[Index(line + 1)] - 1;  // the LF
  if (end > starts_[Index(line)] && text_[end - 1] == '\r') --end;
  return end;
}

std::string_view TextLines::LineView(int64_t line) const noexcept {
  const std::size_t start = LineStart(line);
  return std::string_view(text_).substr(start, LineEnd(line) - start);
}

bool TextLines::WriteLines(int64_t first, int64_t count, const TextSink& sink) const {
  const int64_t last = std::min(first + count, LineCount()) - 1;
  if (first < 0 || last < first) return true;
  const std::size_t start = LineStart(first);
  return sink(std::string_view(text_).substr(start, LineEnd(last) - start));
}

std::string_view TextLines::BreakAfter(int64_t index) const {
  if (index + 1 >= LineCount()) return {};
  const std::size_t end = LineEnd(index);
  return std::string_view(text_).substr(end, LineStart(index + 1) - end);
}

int64_t TextLines::LineOf(std::size_t offset) const noexcept {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<int64_t>(after - starts_.begin()) - 1;
}

void TextLines::IndexLines() {
  starts_.clear();
  // Indented text has a line every few dozen bytes: a guess saves the regrowth copies.
  starts_.reserve(text_.size() / 32 + 1);
  starts_.push_back(0);
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  for (const char* p = begin; p < end;) {
    const auto* lf =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (lf == nullptr) break;
    p = lf + 1;
    starts_.push_back(static_cast<std::size_t>(p - begin));
  }
  starts_.shrink_to_fit();
}

}  // namespace vantory
