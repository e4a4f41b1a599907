// Small generated JSON texts that tests of indexed documents share.
#pragma once

#include <string>
#include <string_view>

namespace vantory::testing {

// An array of count integers, negative ones among them.
inline std::string NumberArray(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(i * 7 - 300);
  }
  return text + "]";
}

// Objects and arrays in turn, levels deep, around innermost.
inline std::string Deep(int levels, std::string_view innermost = "0") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += i % 2 == 0 ? R"({"k":)" : "[";
  text += innermost;
  for (int i = levels - 1; i >= 0; --i) text += i % 2 == 0 ? "}" : "]";
  return text;
}

}  // namespace vantory::testing
