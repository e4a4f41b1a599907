// Exact comparisons between decimal and binary numbers, and the nearest double
// of a short decimal, with 128-bit integer arithmetic instead of text.
#pragma once

#include <cstdint>
#include <optional>

namespace ujson::detail {

// Whether magnitude >= n x 10^k exactly; nullopt when |k| > 27 (the powers of
// five involved would not fit 64 bits). magnitude is positive and normal.
std::optional<bool> AtLeastDecimal(double magnitude, uint64_t n, int k) noexcept;

// The double nearest to digits x 10^exponent (ties to even), when digits > 0
// and |exponent| <= 22; nullopt otherwise. Equal to what a correctly rounding
// reader gives for the same decimal text.
std::optional<double> NearestDoubleOfShortDecimal(uint64_t digits, int exponent) noexcept;

}  // namespace ujson::detail
