// A JSON number of any of the library's forms, compared by its exact value.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace ujson {
class Number;
}  // namespace ujson

namespace ujson::query::detail {

// GCC's and Clang's 128-bit integer; __extension__ keeps -Wpedantic quiet.
__extension__ using Int128 = __int128;

// Integers of up to 38 digits are held exactly; longer ones by their digits,
// which must outlive the value.
struct NumberValue {
  enum class Kind : uint8_t { kInteger, kReal, kLong };
  Kind kind = Kind::kInteger;
  Int128 integer = 0;       // kInteger
  double real = 0;          // kReal
  std::string_view digits;  // kLong: '-' first when negative, no leading zeros

  static NumberValue FromInteger(Int128 value) noexcept;
  static NumberValue FromReal(double value) noexcept;
  // Decimal digits with an optional '-': exact, long or not.
  static NumberValue FromDigits(std::string_view digits) noexcept;
  static NumberValue Of(const Number& number) noexcept;
};

// Unordered only with a NaN.
std::partial_ordering Compare(const NumberValue& a, const NumberValue& b);

}  // namespace ujson::query::detail
