// Which characters continue a bare token (an unquoted word or number).
#pragma once

#include <array>
#include <string_view>

namespace ujson::detail {

// Codes from 32 on, except the twelve stop characters.
constexpr std::array<bool, 256> MakeTokenTable() {
  std::array<bool, 256> table{};
  for (std::size_t code = 32; code < 256; ++code) table[code] = true;
  for (char stop : std::string_view(",:]}/\\\"[{;=#"))
    table[static_cast<unsigned char>(stop)] = false;
  return table;
}
inline constexpr std::array<bool, 256> kTokenChar = MakeTokenTable();

constexpr bool ContinuesBareToken(char c) noexcept {
  return kTokenChar[static_cast<unsigned char>(c)];
}

}  // namespace ujson::detail
