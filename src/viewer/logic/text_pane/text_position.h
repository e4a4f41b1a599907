// A place in a text pane's text: a line, and a byte in that line.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

namespace vantory {

// Lines are counted from 0; byte runs from 0 to the line's length (before its break).
struct TextPosition {
  int64_t line = 0;
  std::size_t byte = 0;
  auto operator<=>(const TextPosition&) const = default;
};

}  // namespace vantory
