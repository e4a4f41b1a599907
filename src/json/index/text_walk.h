// Steps over values of text that the structural scan has already found
// strict, for reading an index's unrecorded parts: no validation, only where
// things end.
#pragma once

#include <cstddef>
#include <string_view>

namespace ujson::detail {

std::size_t SkipStrictBlanks(std::string_view text, std::size_t pos) noexcept;
// One past the closing quote of the string whose opening quote is at pos.
std::size_t StringEnd(std::string_view text, std::size_t pos) noexcept;
// One past a number or keyword starting at pos.
std::size_t ScalarEnd(std::string_view text, std::size_t pos) noexcept;
// One past the closing bracket or brace of the container opening at pos,
// found by scanning all of it.
std::size_t ScannedContainerEnd(std::string_view text, std::size_t pos) noexcept;

}  // namespace ujson::detail
