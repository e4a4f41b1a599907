// The scalar value classes, the shared constants and the not-implemented error.
#include <ujson/values.h>

#include <algorithm>

#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>

#include <ujson/code_page.h>
#include <ujson/exceptions.h>
#include <ujson/format_settings.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include "numbers/decimal_integer.h"
#include "text/ascii.h"

namespace ujson {

namespace {

// Storage whose value is built at compile time and never destroyed, so the
// shared constants stay valid even for code that runs during static clean-up.
template <typename T>
union Immortal {
  template <typename... Args>
  constexpr explicit Immortal(Args... args) noexcept : value(args...) {}
  ~Immortal() {}
  T value;
};

constinit Immortal<Boolean> false_storage{false};
constinit Immortal<Boolean> true_storage{true};
constinit Immortal<Null> null_storage{};

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

constinit Boolean* const JsonFalse = &false_storage.value;
constinit Boolean* const JsonTrue = &true_storage.value;
constinit Null* const JsonNull = &null_storage.value;

bool IsSharedConstant(const TZAbstractObject* value) noexcept {
  return value == JsonFalse || value == JsonTrue || value == JsonNull;
}

void ValueDeleter::operator()(TZAbstractObject* value) const noexcept {
  if (!IsSharedConstant(value)) delete value;
}

Null* NullValue() noexcept { return JsonNull; }

void RaiseNotImplemented() { throw NotImplmentedFeature(std::string(NotImplementedMessage)); }

// ---- TZAbstractObject -------------------------------------------------------

bool TZAbstractObject::IsEqual(const TZAbstractObject* other) const { return other == this; }

ValuePtr TZAbstractObject::Clone() const { RaiseNotImplemented(); }

std::string TZAbstractObject::AsText() const {
  // The full width of a pointer (16 digits on 64-bit), so distinct objects
  // never print alike.
  constexpr int kDigits = 2 * sizeof(uintptr_t);
  auto address = reinterpret_cast<uintptr_t>(this);
  const std::string_view name = ClassName();
  std::string text;
  text.reserve(name.size() + kDigits + 3);
  text.append(name);
  text.append(" <");
  text.append(kDigits, '0');
  for (size_t at = text.size(); address != 0; address >>= 4) text[--at] = kHexDigits[address & 0xF];
  text.push_back('>');
  return text;
}

const TJSONObject* TZAbstractObject::AsObject() const noexcept { return As<TJSONObject>(); }

const TJSONArray* TZAbstractObject::AsArray() const noexcept { return As<TJSONArray>(); }

// ---- Boolean ----------------------------------------------------------------

ValuePtr Boolean::Clone() const { return ValuePtr(new Boolean(value_)); }

std::string Boolean::AsText() const { return value_ ? "true" : "false"; }

Boolean* Boolean::FalseValue() noexcept { return JsonFalse; }

Boolean* Boolean::TrueValue() noexcept { return JsonTrue; }

// ---- Integer ----------------------------------------------------------------

Integer::Integer(std::string_view text) : value_(IntegerFromText(text)) {}

ValuePtr Integer::Clone() const { return ValuePtr(new Integer(value_)); }

std::string Integer::AsText() const { return IntegerText(value_); }

int32_t Integer::ParseRadix(std::string_view text, int radix) {
  switch (radix) {
    case 10:
      return IntegerFromText(text);
    case 16:
      return HexTextToInt(text);
    default:  // 8 has no body; no other radix is defined
      RaiseNotImplemented();
  }
}

std::string Integer::ByteHex(int32_t value) {
  const auto byte = static_cast<uint8_t>(value);
  return {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
}

// ---- Double -----------------------------------------------------------------

namespace {

std::string_view WithoutBlanks(std::string_view text) noexcept {
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

static_assert(sizeof(Double) == 16, "a Double is its table pointer and 8 bytes");
static_assert(sizeof(void*) == 8, "a block's address fits a NaN's payload");

uint64_t Double::Box(const void* block, Form form, bool owned) noexcept {
  const auto address = reinterpret_cast<uintptr_t>(block);
  return kBoxTag | address | static_cast<uint64_t>(form) | (owned ? kOwnedBit : 0);
}

uint64_t Double::NewBox(std::size_t size, Form form) {
  // new[] aligns for any scalar: the low bits stay free for the form.
  return Box(new char[size], form, true);
}

std::size_t Double::DigitsBlockSize(std::string_view digits) noexcept {
  return sizeof(double) + digits.size() + 1;
}

const char* Double::FillDigitsBlock(void* block, std::string_view digits, double nearest) noexcept {
  auto* bytes = static_cast<char*>(block);
  std::memcpy(bytes, &nearest, sizeof nearest);
  std::memcpy(bytes + sizeof nearest, digits.data(), digits.size());
  bytes[sizeof nearest + digits.size()] = '\0';
  return bytes;
}

Double::Double(ExactSigned, int64_t value) : bits_(NewBox(sizeof value, Form::kSigned)) {
  std::memcpy(const_cast<char*>(Block()), &value, sizeof value);
}

Double::Double(ExactUnsigned, uint64_t value) : bits_(NewBox(sizeof value, Form::kUnsigned)) {
  std::memcpy(const_cast<char*>(Block()), &value, sizeof value);
}

Double::Double(std::string_view digits, double nearest)
    : bits_(NewBox(DigitsBlockSize(digits), Form::kDigits)) {
  FillDigitsBlock(const_cast<char*>(Block()), digits, nearest);
}

namespace {

// The exact form a text gives, as the constructor that keeps it.
Double DoubleOfText(std::string_view text) {
  const double nearest = FloatFromText(text, JsonFormatSettings());
  const auto integer = detail::ReadDecimalInteger(WithoutBlanks(text));
  // Zero stays a double: it keeps the sign of "-0".
  if (!integer || integer->digits.empty()) return Double(nearest);
  switch (integer->fit) {
    case detail::DecimalInteger::Fit::kSigned:
      return Double(Double::ExactSigned{}, integer->signed_value);
    case detail::DecimalInteger::Fit::kUnsigned:
      return Double(Double::ExactUnsigned{}, integer->unsigned_value);
    case detail::DecimalInteger::Fit::kLonger:
      break;
  }
  return Double(detail::KeptDigits(WithoutBlanks(text)), nearest);
}

}  // namespace

Double::Double(std::string_view text) : bits_(0) {
  Double read = DoubleOfText(text);
  bits_ = std::exchange(read.bits_, 0);
}

Double::Double(const TZAbstractObject& value) : Double(std::string_view(value.AsText())) {}

Double::~Double() {
  if (IsBoxed(bits_) && (bits_ & kOwnedBit) != 0) delete[] Block();
}

double Double::ExactNearest() const noexcept {
  switch (NumberForm()) {
    case Form::kSigned:
      return static_cast<double>(SignedValue());
    case Form::kUnsigned:
      return static_cast<double>(UnsignedValue());
    case Form::kReal:
    case Form::kDigits:
      break;
  }
  double nearest = 0;
  std::memcpy(&nearest, Block(), sizeof nearest);
  return nearest;
}

int64_t Double::SignedValue() const noexcept {
  int64_t value = 0;
  if (NumberForm() == Form::kSigned) std::memcpy(&value, Block(), sizeof value);
  return value;
}

uint64_t Double::UnsignedValue() const noexcept {
  uint64_t value = 0;
  if (NumberForm() == Form::kUnsigned) std::memcpy(&value, Block(), sizeof value);
  return value;
}

std::string_view Double::Digits() const noexcept {
  return NumberForm() == Form::kDigits ? std::string_view(Block() + sizeof(double))
                                       : std::string_view();
}

ValuePtr Double::Clone() const {
  switch (NumberForm()) {
    case Form::kReal:
      break;
    case Form::kSigned:
      return ValuePtr(new Double(ExactSigned{}, SignedValue()));
    case Form::kUnsigned:
      return ValuePtr(new Double(ExactUnsigned{}, UnsignedValue()));
    case Form::kDigits:
      return ValuePtr(new Double(Digits(), Value()));
  }
  return ValuePtr(new Double(Value()));
}

void Double::AppendText(std::string& out, char decimal_separator) const {
  char text[24];
  switch (NumberForm()) {
    case Form::kReal:
      AppendExactFloatText(out, Value(), decimal_separator);
      return;
    case Form::kSigned:
      out.append(text, std::to_chars(text, std::end(text), SignedValue()).ptr);
      return;
    case Form::kUnsigned:
      out.append(text, std::to_chars(text, std::end(text), UnsignedValue()).ptr);
      return;
    case Form::kDigits: {
      const std::size_t start = out.size();
      out.append(Digits());
      // A number kept beyond the double range may have a fraction.
      if (decimal_separator != '.')
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '.',
                     decimal_separator);
      return;
    }
  }
}

std::string Double::Text(char decimal_separator) const {
  std::string text;
  AppendText(text, decimal_separator);
  return text;
}

std::string Double::AsText() const { return Text('.'); }

int32_t Double::AsInteger() const { return TruncateToInt32(Value()); }

// ---- String -----------------------------------------------------------------

String::String(std::string text) {
  if (text.empty()) return;
  // Whole 8-byte words, so that the block is aligned for its length.
  const std::size_t words = 1 + (text.size() + sizeof(uint64_t) - 1) / sizeof(uint64_t);
  auto* block = new uint64_t[words];
  block[0] = text.size();
  std::memcpy(block + 1, text.data(), text.size());
  word_ = reinterpret_cast<uintptr_t>(block);
}

String::~String() {
  if (word_ != 0 && (word_ & kInlineBit) == 0) {
    delete[] reinterpret_cast<uint64_t*>(static_cast<uintptr_t>(word_));
  }
}

const String* String::PlaceAt(void* block, std::string_view text) noexcept {
  auto* value = ::new (block) String(Inline{}, text.size());
  if (!text.empty())
    std::memcpy(static_cast<char*>(block) + sizeof(String), text.data(), text.size());
  return value;
}

bool String::IsEqual(const TZAbstractObject* other) const {
  const String* text = other == nullptr ? nullptr : other->As<String>();
  return text != nullptr && text->Value() == Value();
}

ValuePtr String::Clone() const { return ValuePtr(new String(std::string(Value()))); }

bool String::MatchesText(std::string_view text) const {
  const std::string_view own = Value();
  if (detail::IsAscii(own) && detail::IsAscii(text)) {
    return detail::AsciiEqualIgnoringCase(own, text);
  }
  return LowerText(own) == LowerText(text);
}

// ---- Null -------------------------------------------------------------------

bool Null::IsEqual(const TZAbstractObject* other) const {
  return other == nullptr || other->Kind() == ValueKind::kNull;
}

}  // namespace ujson
