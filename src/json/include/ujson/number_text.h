// How 32-bit integers and doubles are read from text and written as text.
//
// The Try forms never throw: the tokenizer's number cascade runs them on every
// number token, and a failed attempt there only means "try the next kind".
// The throwing forms wrap them and raise the library's conversion errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "format_settings.h"

namespace ujson {

enum class FloatStatus { kOk, kInvalid, kOverflow };

// Integer text rule. Reads up to the first NUL.
std::optional<int32_t> TryIntegerFromText(std::string_view text) noexcept;
// Raises EConvertError "'text' is not a valid integer value".
int32_t IntegerFromText(std::string_view text);

// Float text rule with the given decimal separator. Reads up to the first NUL.
// On kOk, value holds the nearest double (subnormals and negative zero kept).
FloatStatus TryFloatFromText(std::string_view text, char decimal_separator, double& value) noexcept;
// Raises EConvertError "'text' is not a valid floating point value", or EOverflow.
double FloatFromText(std::string_view text, const TFormatSettings& settings);

// General format with 15 significant digits.
std::string FloatText(double value, const TFormatSettings& settings);
void AppendFloatText(std::string& out, double value, char decimal_separator);
// The same text written at out, which has room for kLongestFloatText bytes;
// returns its end.
inline constexpr std::size_t kLongestFloatText = 32;
char* WriteFloatText(char* out, double value, char decimal_separator) noexcept;

// The text that reads back to the same double: the 15-digit form above
// wherever that reads back, otherwise the fewest significant digits (at most
// 17) that do, in the same notation (upper-case E, no '+', exponent form
// outside 0.0001 to 10^15). The writers use it.
std::string ExactFloatText(double value, const TFormatSettings& settings);
void AppendExactFloatText(std::string& out, double value, char decimal_separator);
char* WriteExactFloatText(char* out, double value, char decimal_separator) noexcept;

std::string IntegerText(int32_t value);
void AppendIntegerText(std::string& out, int32_t value);

// 'A'..'F' give 10..15, anything else goes through the integer rule.
int32_t HexDigitValue(char c);
std::optional<int32_t> TryHexTextToInt(std::string_view text) noexcept;
int32_t HexTextToInt(std::string_view text);

// Truncation toward zero to 64 bits, then the low 32 bits; raises EInvalidOp
// for magnitudes of 2^63 or more.
std::optional<int32_t> TryTruncateToInt32(double value) noexcept;
int32_t TruncateToInt32(double value);

// Rounding to nearest, ties to even, then the low 32 bits; raises EInvalidOp
// beyond the 64-bit range.
int32_t RoundToInt32(double value);

}  // namespace ujson
