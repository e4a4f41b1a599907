// One-pass reading of the common number tokens: strict JSON numbers.
#pragma once

#include <cstdint>

namespace ujson::detail {

struct PlainNumber {
  bool is_integer = false;
  bool is_exact = false;  // a double that keeps the integer exact
  int32_t integer = 0;
  int64_t exact = 0;
  double real = 0;
  const char* end = nullptr;  // one past the number's last character
};

// Reads a strict JSON number that starts at first: '-'?, digits, an optional
// '.' with digits, an optional exponent of one to three digits. Gives what the
// number rules give for that text: an Integer in the 32-bit range, an exact
// Double for other integers of up to 18 digits, otherwise the nearest Double.
// False for any other shape, and where the general rules must decide (longer
// integers, texts over 32 characters, values out of range); the caller then
// checks what ends the token.
bool ReadPlainNumber(const char* first, const char* last, PlainNumber& number) noexcept;

}  // namespace ujson::detail
