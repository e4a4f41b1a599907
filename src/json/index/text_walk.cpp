// Steps over values of text already found strict.
#include "index/text_walk.h"

#include <bit>
#include <cstring>

#include "scan/kernels.h"

namespace ujson::detail {
namespace {

bool IsBlank(char c) noexcept { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

std::size_t SkipStrictBlanks(std::string_view text, std::size_t pos) noexcept {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

std::size_t StringEnd(std::string_view text, std::size_t pos) noexcept {
  ++pos;
  for (;;) {
    if (text.size() - pos >= 16) {
      const unsigned mask = scan::StrictStringStopMask(text.data() + pos);
      if (mask == 0) {
        pos += 16;
        continue;
      }
      pos += static_cast<std::size_t>(std::countr_zero(mask));
    } else {
      while (pos < text.size() && text[pos] != '"' && text[pos] != '\\') ++pos;
      if (pos == text.size()) return pos;
    }
    if (text[pos] == '"') return pos + 1;
    // A backslash: its escape is at least two bytes, and no quote or
    // backslash hides in the rest of a \u escape.
    pos += 2;
  }
}

std::size_t ScalarEnd(std::string_view text, std::size_t pos) noexcept {
  while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != ',' && text[pos] != ']' &&
         text[pos] != '}') {
    ++pos;
  }
  return pos;
}

std::size_t ScannedContainerEnd(std::string_view text, std::size_t pos) noexcept {
  std::size_t depth = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '"') {
      pos = StringEnd(text, pos);
      continue;
    }
    if (c == '[' || c == '{') {
      ++depth;
    } else if ((c == ']' || c == '}') && --depth == 0) {
      return pos + 1;
    }
    ++pos;
  }
  return pos;
}

}  // namespace ujson::detail
