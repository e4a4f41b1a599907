// The number text rules on arbitrary text: a value or exactly the right
// conversion error; values agree with the C library where it reads the same
// text; every double's float text reads back to a double with the same text.
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_checks.h"

namespace {

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

bool AllDigits(std::string_view text, bool hex) {
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (!(hex ? std::isxdigit(byte) : std::isdigit(byte))) return false;
  }
  return true;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

// The integer rule, built on strtol/strtoul for the digits: blanks, a sign, an
// optional hexadecimal prefix, then digits to the end.
std::optional<int32_t> ReferenceInteger(std::string_view text) {
  text = UpToNul(text);
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  const std::string_view digits = text.substr(i);
  if (digits.empty() || !AllDigits(digits, hex)) return std::nullopt;
  const std::string significant(WithoutLeadingZeros(digits));
  if (hex) {
    if (significant.size() > 8) return std::nullopt;
    uint32_t bits = static_cast<uint32_t>(std::strtoul(significant.c_str(), nullptr, 16));
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  if (significant.size() > 10) return std::nullopt;
  // long long: a long has only 32 bits on Windows, too few for ten digits.
  long long value = std::strtoll(significant.c_str(), nullptr, 10);
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

void CheckInteger(std::string_view text) {
  const std::optional<int32_t> tried = ujson::TryIntegerFromText(text);
  try {
    const int32_t value = ujson::IntegerFromText(text);
    fuzz::Require(tried == value, "IntegerFromText and TryIntegerFromText disagree");
  } catch (const ujson::EConvertError& error) {
    fuzz::Require(!tried.has_value(), "IntegerFromText failed where the Try form succeeded");
    constexpr std::string_view kTail = "' is not a valid integer value";
    fuzz::Require(error.Message() == "'" + std::string(text) + std::string(kTail) ||
                      error.Message() == "'" + std::string(UpToNul(text)) + std::string(kTail),
                  "integer conversion message does not name the text");
  }
  fuzz::Require(ReferenceInteger(text) == tried, "integer rule disagrees with the reference");
}

struct FloatResult {
  ujson::FloatStatus status;
  double value;
};

FloatResult TryFloat(std::string_view text, char separator) {
  double value = 0;
  const ujson::FloatStatus status = ujson::TryFloatFromText(text, separator, value);
  return {status, value};
}

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Agree(const FloatResult& a, const FloatResult& b) {
  return a.status == b.status &&
         (a.status != ujson::FloatStatus::kOk || SameDouble(a.value, b.value));
}

// Plain decimal text the C library reads the same way: blanks around, digits
// with an optional point, an exponent of one to three digits. Long digit runs
// are left out, so the extended-range rule cannot apply.
bool IsPlainDecimal(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, last - first + 1);
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0 || digits > 400) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t exponent_digits = text.size() - i;
  return exponent_digits >= 1 && exponent_digits <= 3 && AllDigits(text.substr(i), false);
}

// The last bit may differ from exact rounding (a wider intermediate is allowed).
bool WithinOneStep(double value, double reference) {
  if (value == 0 && reference == 0) return std::signbit(value) == std::signbit(reference);
  return value == reference || value == std::nextafter(reference, -INFINITY) ||
         value == std::nextafter(reference, INFINITY);
}

void CheckFloatAgainstReference(std::string_view text, const FloatResult& result) {
  if (!IsPlainDecimal(text)) return;
  const std::string copy(text);
  const double reference = std::strtod(copy.c_str(), nullptr);
  if (std::isinf(reference)) {
    fuzz::Require(
        result.status == ujson::FloatStatus::kOverflow ||
            (result.status == ujson::FloatStatus::kOk && std::fabs(result.value) == DBL_MAX),
        "a value beyond the double range did not overflow");
  } else if (std::fabs(reference) == DBL_MAX && result.status == ujson::FloatStatus::kOverflow) {
    // Rounding through a wider intermediate may overflow right at the edge.
  } else {
    fuzz::Require(result.status == ujson::FloatStatus::kOk, "plain decimal text was refused");
    fuzz::Require(WithinOneStep(result.value, reference), "float value disagrees with strtod");
  }
}

void CheckFloat(std::string_view text) {
  const FloatResult result = TryFloat(text, '.');
  try {
    const double value = ujson::FloatFromText(text, ujson::JsonFormatSettings());
    fuzz::Require(Agree(result, {ujson::FloatStatus::kOk, value}),
                  "FloatFromText and TryFloatFromText disagree");
    fuzz::Require(std::isfinite(value), "FloatFromText returned a value that is not finite");
  } catch (const ujson::EConvertError& error) {
    fuzz::Require(result.status == ujson::FloatStatus::kInvalid, "unexpected EConvertError");
    constexpr std::string_view kTail = "' is not a valid floating point value";
    fuzz::Require(error.Message() == "'" + std::string(text) + std::string(kTail) ||
                      error.Message() == "'" + std::string(UpToNul(text)) + std::string(kTail),
                  "float conversion message does not name the text");
  } catch (const ujson::EOverflow& error) {
    fuzz::Require(result.status == ujson::FloatStatus::kOverflow, "unexpected EOverflow");
    fuzz::Require(error.Message() == "Floating point overflow", "wrong overflow message");
  }
  fuzz::Require(Agree(result, TryFloat(UpToNul(text), '.')), "float rule reads past a NUL");
  if (text.find(',') == std::string_view::npos) {
    std::string with_comma(text);
    for (char& c : with_comma) {
      if (c == '.') c = ',';
    }
    fuzz::Require(Agree(result, TryFloat(with_comma, ',')), "decimal separator changes the value");
  }
  CheckFloatAgainstReference(text, result);
}

bool IsLargestDoubleText(std::string_view text) {
  return text == "1.79769313486232E308" || text == "-1.79769313486232E308";
}

size_t SignificantDigits(std::string_view text) {
  const size_t exponent = text.find('E');
  const std::string_view mantissa = text.substr(0, exponent);
  size_t count = 0;
  bool leading = true;
  for (char c : mantissa) {
    if (c < '0' || c > '9') continue;
    if (c == '0' && leading) continue;
    leading = false;
    ++count;
  }
  return count;
}

void CheckFloatText(double value) {
  if (!std::isfinite(value)) return;
  const std::string text = ujson::FloatText(value, ujson::JsonFormatSettings());
  fuzz::Require(!text.empty() && text.find_first_not_of("-0123456789.E") == std::string::npos,
                "float text has unexpected characters");
  fuzz::Require(SignificantDigits(text) <= 15, "float text has more than 15 significant digits");
  std::string with_comma = text;
  for (char& c : with_comma) {
    if (c == '.') c = ',';
  }
  ujson::TFormatSettings comma;
  comma.DecimalSeparator = ',';
  fuzz::Require(ujson::FloatText(value, comma) == with_comma, "separator changes the float text");
  // Known limit, kept: the largest doubles are written as text that overflows.
  if (IsLargestDoubleText(text)) return;

  const FloatResult back = TryFloat(text, '.');
  fuzz::Require(back.status == ujson::FloatStatus::kOk, "float text does not read back");
  fuzz::Require(ujson::FloatText(back.value, ujson::JsonFormatSettings()) == text,
                "float text reads back to a double with another text");
  if (std::fabs(value) >= DBL_MIN) {
    fuzz::Require(std::fabs(back.value - value) <= 1e-14 * std::fabs(value),
                  "float text is further than 15 digits from the value");
  }
  const double magnitude = std::fabs(back.value);
  const bool fixed = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
  fuzz::Require(fixed == (text.find('E') == std::string::npos), "wrong notation for the magnitude");
}

// The writers' text reads back to the very same double, and is the 15-digit
// text wherever that reads back.
void CheckExactFloatText(double value) {
  if (!std::isfinite(value)) return;
  const std::string text = ujson::ExactFloatText(value, ujson::JsonFormatSettings());
  fuzz::Require(!text.empty() && text.find_first_not_of("-0123456789.E") == std::string::npos,
                "exact float text has unexpected characters");
  fuzz::Require(SignificantDigits(text) <= 17, "exact float text has more than 17 digits");
  const FloatResult back = TryFloat(text, '.');
  fuzz::Require(back.status == ujson::FloatStatus::kOk, "exact float text does not read back");
  fuzz::Require(back.value == value, "exact float text reads back to another double");
  const std::string fifteen = ujson::FloatText(value, ujson::JsonFormatSettings());
  const FloatResult fifteen_back = TryFloat(fifteen, '.');
  if (fifteen_back.status == ujson::FloatStatus::kOk && fifteen_back.value == value) {
    fuzz::Require(text == fifteen, "a 15-digit text that reads back was not kept");
  } else {
    fuzz::Require(SignificantDigits(text) >= 16 || std::fabs(value) < DBL_MIN,
                  "a shorter exact text was missed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  CheckInteger(text);
  CheckFloat(text);
  const FloatResult parsed = TryFloat(text, '.');
  if (parsed.status == ujson::FloatStatus::kOk) {
    CheckFloatText(parsed.value);
    CheckExactFloatText(parsed.value);
  }
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    CheckFloatText(raw);
    CheckExactFloatText(raw);
  }
  return 0;
}
