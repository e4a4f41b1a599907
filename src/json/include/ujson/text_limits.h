// The largest text the writers may produce, so that a huge indented text ends
// in std::bad_alloc instead of exhausting the machine.
#pragma once

#include <cstddef>

namespace ujson {

// Process-wide; defaults to half of the physical memory.
std::size_t MaxTextSize() noexcept;
void SetMaxTextSize(std::size_t size) noexcept;
std::size_t DefaultMaxTextSize() noexcept;

}  // namespace ujson
