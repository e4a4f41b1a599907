// A JSON number of any of the library's forms, compared by its exact value.
#include "compare/number_value.h"

#include <ujson/values.h>

#include <array>
#include <charconv>
#include <cmath>

namespace ujson::query::detail {
namespace {

constexpr std::size_t kExactDigits = 38;  // below 2^127

bool IsNegative(std::string_view digits) { return !digits.empty() && digits.front() == '-'; }

std::string_view Magnitude(std::string_view digits) {
  return IsNegative(digits) ? digits.substr(1) : digits;
}

// Both long: sign, then length, then digits.
std::partial_ordering CompareLong(std::string_view a, std::string_view b) {
  const bool a_negative = IsNegative(a);
  if (a_negative != IsNegative(b))
    return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
  const std::string_view ma = Magnitude(a);
  const std::string_view mb = Magnitude(b);
  std::strong_ordering magnitude = ma.size() <=> mb.size();
  if (magnitude == 0) magnitude = ma.compare(mb) <=> 0;
  return a_negative ? 0 <=> magnitude : magnitude <=> 0;
}

std::partial_ordering CompareIntegerReal(Int128 a, double b) {
  if (std::isnan(b)) return std::partial_ordering::unordered;
  constexpr double kBound = 170141183460469231731687303715884105728.0;  // 2^127
  if (b >= kBound) return std::partial_ordering::less;
  if (b < -kBound) return std::partial_ordering::greater;
  const double whole = std::trunc(b);
  const auto truncated = static_cast<Int128>(whole);
  if (a != truncated) return a <=> truncated;
  return 0.0 <=> (b - whole);
}

// A long integer has at least 39 digits, so only a double that large can
// come near it; such a double is an integer, written out exactly.
std::partial_ordering CompareLongReal(std::string_view a, double b) {
  if (std::isnan(b)) return std::partial_ordering::unordered;
  const bool a_negative = IsNegative(a);
  if (std::isinf(b) || std::fabs(b) < 1e38) {
    if (std::isinf(b)) return 0.0 <=> b;
    return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  std::array<char, 400> text{};
  const auto result =
      std::to_chars(text.data(), text.data() + text.size(), b, std::chars_format::fixed, 0);
  return CompareLong(a, std::string_view(text.data(), result.ptr));
}

std::partial_ordering Reverse(std::partial_ordering order) { return 0 <=> order; }

bool IsIntegerText(std::string_view text) {
  const std::string_view magnitude = Magnitude(text);
  return !magnitude.empty() && magnitude.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

NumberValue NumberValue::FromInteger(Int128 value) noexcept {
  NumberValue number;
  number.integer = value;
  return number;
}

NumberValue NumberValue::FromReal(double value) noexcept {
  NumberValue number;
  number.kind = Kind::kReal;
  number.real = value;
  return number;
}

NumberValue NumberValue::FromDigits(std::string_view digits) noexcept {
  const std::string_view magnitude = Magnitude(digits);
  if (magnitude.size() > kExactDigits) {
    NumberValue number;
    number.kind = Kind::kLong;
    number.digits = digits;
    return number;
  }
  Int128 value = 0;
  for (char digit : magnitude) value = value * 10 + (digit - '0');
  return FromInteger(IsNegative(digits) ? -value : value);
}

NumberValue NumberValue::Of(const Number& number) noexcept {
  if (const auto* integer = number.As<Integer>()) return FromInteger(integer->Value());
  const auto& real = static_cast<const Double&>(number);
  switch (real.NumberForm()) {
    case Double::Form::kSigned:
      return FromInteger(real.SignedValue());
    case Double::Form::kUnsigned:
      return FromInteger(real.UnsignedValue());
    case Double::Form::kDigits:
      // An integer's digits; or the text of a number beyond the double
      // range, which compares as its nearest double (an infinity or zero).
      if (IsIntegerText(real.Digits())) return FromDigits(real.Digits());
      break;
    case Double::Form::kReal:
      break;
  }
  return FromReal(real.Value());
}

std::partial_ordering Compare(const NumberValue& a, const NumberValue& b) {
  using Kind = NumberValue::Kind;
  switch (a.kind) {
    case Kind::kInteger:
      if (b.kind == Kind::kInteger) return a.integer <=> b.integer;
      if (b.kind == Kind::kReal) return CompareIntegerReal(a.integer, b.real);
      return IsNegative(b.digits) ? std::partial_ordering::greater : std::partial_ordering::less;
    case Kind::kReal:
      if (b.kind == Kind::kReal) return a.real <=> b.real;
      return Reverse(Compare(b, a));
    case Kind::kLong:
      if (b.kind == Kind::kLong) return CompareLong(a.digits, b.digits);
      if (b.kind == Kind::kReal) return CompareLongReal(a.digits, b.real);
      return Reverse(Compare(b, a));
  }
  return std::partial_ordering::unordered;
}

}  // namespace ujson::query::detail
