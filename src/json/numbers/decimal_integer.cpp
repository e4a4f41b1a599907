// Integers written in plain decimal.
#include "numbers/decimal_integer.h"

#include <limits>

namespace ujson::detail {

namespace {
constexpr std::size_t kSafeDigits = 19;  // any 19 digits fit 64 unsigned bits
}  // namespace

std::optional<DecimalInteger> ReadDecimalInteger(std::string_view text) noexcept {
  DecimalInteger integer;
  std::size_t pos = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    integer.negative = text[0] == '-';
    pos = 1;
  }
  if (pos == text.size()) return std::nullopt;
  for (std::size_t i = pos; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  while (pos < text.size() && text[pos] == '0') ++pos;
  integer.digits = text.substr(pos);

  uint64_t magnitude = 0;
  bool fits = integer.digits.size() <= kSafeDigits + 1;
  for (std::size_t i = 0; fits && i < integer.digits.size(); ++i) {
    const auto digit = static_cast<uint64_t>(integer.digits[i] - '0');
    fits = magnitude <= (std::numeric_limits<uint64_t>::max() - digit) / 10;
    magnitude = magnitude * 10 + digit;
  }
  constexpr auto kLargestSigned = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (!fits) {
    integer.fit = DecimalInteger::Fit::kLonger;
  } else if (integer.negative && magnitude <= kLargestSigned + 1) {
    integer.signed_value = static_cast<int64_t>(0 - magnitude);
  } else if (!integer.negative && magnitude <= kLargestSigned) {
    integer.signed_value = static_cast<int64_t>(magnitude);
  } else if (!integer.negative) {
    integer.fit = DecimalInteger::Fit::kUnsigned;
    integer.unsigned_value = magnitude;
  } else {
    integer.fit = DecimalInteger::Fit::kLonger;
  }
  return integer;
}

std::string KeptDigits(std::string_view text) {
  const auto integer = ReadDecimalInteger(text);
  if (!integer) return std::string(text);
  std::string digits = integer->negative ? "-" : "";
  digits.append(integer->digits);
  return digits;
}

}  // namespace ujson::detail
