// ASCII character rules shared by the reader, the number rules and key
// matching: digits, hexadecimal digits and letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ujson::detail {

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit of either case, or -1.
constexpr int HexDigitValueOf(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool IsHexDigit(char c) noexcept { return HexDigitValueOf(c) >= 0; }

constexpr char AsciiLower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c) noexcept {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal once the letters 'A' to 'Z' are lower-cased.
constexpr bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

constexpr bool IsAsciiByte(unsigned char byte) noexcept { return byte < 0x80; }

// Whether the eight bytes at bytes are all below 128.
inline bool IsAsciiWord(const char* bytes) noexcept {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

// Whether every byte is below 128.
inline bool IsAscii(std::string_view text) noexcept {
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    if (!IsAsciiWord(text.data() + at)) return false;
  }
  for (; at < text.size(); ++at) {
    if (!IsAsciiByte(static_cast<unsigned char>(text[at]))) return false;
  }
  return true;
}

}  // namespace ujson::detail
