// Integers written in plain decimal, and which 64-bit type holds them exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ujson::detail {

struct DecimalInteger {
  enum class Fit : uint8_t { kSigned, kUnsigned, kLonger };
  Fit fit = Fit::kSigned;
  int64_t signed_value = 0;     // kSigned
  uint64_t unsigned_value = 0;  // kUnsigned: above the signed range
  bool negative = false;
  std::string_view digits;  // without sign and leading zeros; empty for zero
};

// The whole text must be an optional '+' or '-' followed by decimal digits.
std::optional<DecimalInteger> ReadDecimalInteger(std::string_view text) noexcept;

// The digits a Double keeps of an integer beyond 64 bits written as text:
// '-' first when negative, no '+', no leading zeros.
std::string KeptDigits(std::string_view text);

}  // namespace ujson::detail
