// The JSON value class tree, its ownership handle and the three shared constants.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace ujson {

class TZAbstractObject;
class TJSONArray;
class TJSONObject;

// What a value is, without a dynamic_cast on hot paths.
enum class ValueKind : uint8_t {
  kAbstract,
  kTokener,
  kObject,
  kArray,
  kBoolean,
  kInteger,
  kDouble,
  kString,
  kNull,
};

// Deletes a caller-owned value. The shared constants are never deleted, so an
// owning handle may safely hold one.
struct ValueDeleter {
  void operator()(TZAbstractObject* value) const noexcept;
};
using ValuePtr = std::unique_ptr<TZAbstractObject, ValueDeleter>;

// Root of all JSON values and of the tokenizer.
class TZAbstractObject {
 public:
  constexpr TZAbstractObject() noexcept = default;
  TZAbstractObject(const TZAbstractObject&) = delete;
  TZAbstractObject& operator=(const TZAbstractObject&) = delete;
  virtual ~TZAbstractObject() = default;

  // Identity, unless a class says otherwise.
  virtual bool IsEqual(const TZAbstractObject* other) const;
  // A new value owned by the caller; raises NotImplmentedFeature by default.
  virtual ValuePtr Clone() const;
  // Class name, " <", the address in upper-case hex, ">".
  virtual std::string AsText() const;
  virtual std::string_view ClassName() const { return "TZAbstractObject"; }

  // Asked of the class rather than stored, so that a value spends no room
  // of its own on it: a Double is its table pointer and 8 bytes.
  virtual ValueKind Kind() const noexcept { return ValueKind::kAbstract; }
  bool IsNumber() const noexcept {
    const ValueKind kind = Kind();
    return kind == ValueKind::kInteger || kind == ValueKind::kDouble;
  }

  // The value as its own class, or nullptr when it is of another kind.
  const TJSONObject* AsObject() const noexcept;
  const TJSONArray* AsArray() const noexcept;
  // The same for any class that has a kKind, and for Number; inline, where
  // T's definition is seen.
  template <typename T>
  const T* As() const noexcept;
};

class Boolean final : public TZAbstractObject {
 public:
  static constexpr ValueKind kKind = ValueKind::kBoolean;
  constexpr explicit Boolean(bool value) noexcept : value_(value) {}
  ValueKind Kind() const noexcept override { return kKind; }
  ValuePtr Clone() const override;
  std::string AsText() const override;
  std::string_view ClassName() const override { return "_Boolean"; }
  bool Value() const noexcept { return value_; }

  static Boolean* FalseValue() noexcept;
  static Boolean* TrueValue() noexcept;

 private:
  bool value_;
};

// Abstract base of the two number classes.
class Number : public TZAbstractObject {
 public:
  virtual double AsDouble() const = 0;
  virtual int32_t AsInteger() const = 0;
  std::string_view ClassName() const override { return "_Number"; }

 protected:
  constexpr Number() noexcept = default;
};

class Integer final : public Number {
 public:
  static constexpr ValueKind kKind = ValueKind::kInteger;
  constexpr explicit Integer(int32_t value) noexcept : value_(value) {}
  // Through the integer text rule; raises EConvertError.
  explicit Integer(std::string_view text);
  ValueKind Kind() const noexcept override { return kKind; }
  ValuePtr Clone() const override;
  std::string AsText() const override;
  std::string_view ClassName() const override { return "_Integer"; }
  double AsDouble() const override { return value_; }
  int32_t AsInteger() const override { return value_; }
  int32_t Value() const noexcept { return value_; }

  // Radix 10: the integer rule; 16: HexTextToInt; 8: not implemented.
  static int32_t ParseRadix(std::string_view text, int radix);
  // Two upper-case hex digits of the low 8 bits.
  static std::string ByteHex(int32_t value);

 private:
  int32_t value_;
};

// A number read as floating point. An integer written in plain decimal
// beyond the 32-bit range also keeps its exact value, which the writers write
// digit for digit: a 64-bit one in place of the double, a longer one as its
// digits. A number beyond the double range keeps its text the same way.
// Value() is always the nearest double (an infinity or zero out of range).
//
// The 8 bytes hold the double itself, or, for an exact integer, a pointer to a
// block holding it, boxed in a negative quiet NaN whose low bits give the
// form: a plain Double is 16 bytes and an exact one costs its block alone.
class Double final : public Number {
 public:
  static constexpr ValueKind kKind = ValueKind::kDouble;
  enum class Form : uint8_t { kReal, kSigned, kUnsigned, kDigits };
  struct ExactSigned {};
  struct ExactUnsigned {};

  // The 64 bits of the double, unchanged; a NaN whose bits look boxed
  // becomes the default negative NaN.
  constexpr explicit Double(double value) noexcept : bits_(RealBits(value)) {}
  Double(ExactSigned, int64_t value);
  Double(ExactUnsigned, uint64_t value);
  // An integer beyond 64 bits: its digits, '-' first when negative, without
  // leading zeros; or a number beyond the double range: its text. nearest is
  // its double.
  Double(std::string_view digits, double nearest);
  // Through the float text rule with the JSON settings; raises EConvertError
  // or EOverflow. A plain decimal integer keeps its exact value.
  explicit Double(std::string_view text);
  // From another value's AsText.
  explicit Double(const TZAbstractObject& value);
  ~Double() override;

  ValueKind Kind() const noexcept override { return kKind; }
  ValuePtr Clone() const override;
  std::string AsText() const override;
  std::string_view ClassName() const override { return "_Double"; }
  double AsDouble() const override { return Value(); }
  // The nearest double truncated toward zero, low 32 bits; raises EInvalidOp
  // from 2^63 on.
  int32_t AsInteger() const override;
  double Value() const noexcept {
    if (IsBoxed(bits_)) [[unlikely]]
      return ExactNearest();
    return std::bit_cast<double>(bits_);
  }

  Form NumberForm() const noexcept {
    return IsBoxed(bits_) ? static_cast<Form>(bits_ & kFormBits) : Form::kReal;
  }
  int64_t SignedValue() const noexcept;
  uint64_t UnsignedValue() const noexcept;
  // kDigits: the integer's digits, or the out-of-range number's text, as kept.
  std::string_view Digits() const noexcept;

  // What the writers write: the exact integer, or ExactFloatText.
  void AppendText(std::string& out, char decimal_separator) const;
  std::string Text(char decimal_separator) const;

  // Exact values in storage that outlives the value (a document's arena).
  // The digits of an integer beyond 64 bits: the block's size, and the block
  // filled in.
  static std::size_t DigitsBlockSize(std::string_view digits) noexcept;
  static const char* FillDigitsBlock(void* block, std::string_view digits, double nearest) noexcept;
  struct BorrowedDigits {};
  Double(BorrowedDigits, const char* block) noexcept : bits_(Box(block, Form::kDigits, false)) {}
  // A 64-bit integer, 8-byte aligned.
  struct BorrowedExact {};
  Double(BorrowedExact, const int64_t* block) noexcept : bits_(Box(block, Form::kSigned, false)) {}
  Double(BorrowedExact, const uint64_t* block) noexcept
      : bits_(Box(block, Form::kUnsigned, false)) {}

 private:
  static constexpr uint64_t kBoxTag = 0xFFF8'0000'0000'0000;  // the default negative NaN
  static constexpr uint64_t kFormBits = 3;
  static constexpr uint64_t kOwnedBit = 4;
  static constexpr uint64_t kPointerBits = ~kBoxTag & ~(kFormBits | kOwnedBit);

  static constexpr bool IsBoxed(uint64_t bits) noexcept {
    return (bits & kBoxTag) == kBoxTag && (bits & kFormBits) != 0;
  }
  static constexpr uint64_t RealBits(double value) noexcept {
    const auto bits = std::bit_cast<uint64_t>(value);
    return IsBoxed(bits) ? kBoxTag : bits;
  }
  static uint64_t Box(const void* block, Form form, bool owned) noexcept;
  // An owned block of size bytes, boxed.
  static uint64_t NewBox(std::size_t size, Form form);
  const char* Block() const noexcept {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(bits_ & kPointerBits));
  }
  double ExactNearest() const noexcept;

  uint64_t bits_;
};

// A string value. Its 8 bytes are either a pointer to a block of its own
// (the length, then the text) or, for a document's strings, the length beside
// a tag bit, the text following the value in the same block: a document
// spends nothing on a pointer to each text.
class String final : public TZAbstractObject {
 public:
  static constexpr ValueKind kKind = ValueKind::kString;
  explicit String(std::string text);
  ~String() override;
  ValueKind Kind() const noexcept override { return kKind; }

  bool IsEqual(const TZAbstractObject* other) const override;
  ValuePtr Clone() const override;
  std::string AsText() const override { return std::string(Value()); }
  std::string_view ClassName() const override { return "_String"; }
  std::string_view Value() const noexcept {
    if (word_ & kInlineBit) return {reinterpret_cast<const char*>(this + 1), word_ >> 1};
    if (word_ == 0) return {};
    const auto* block = reinterpret_cast<const uint64_t*>(static_cast<uintptr_t>(word_));
    return {reinterpret_cast<const char*>(block + 1), static_cast<std::size_t>(*block)};
  }
  // Both texts lower-cased by the code page's rules, then compared bytewise.
  bool MatchesText(std::string_view text) const;

  // A value with its text in storage that outlives it (a document's arena):
  // the bytes to reserve, aligned as a String, and the value made there.
  static std::size_t PlacedSize(std::size_t length) noexcept { return sizeof(String) + length; }
  static const String* PlaceAt(void* block, std::string_view text) noexcept;

 private:
  static constexpr uint64_t kInlineBit = 1;
  struct Inline {};
  constexpr String(Inline, std::size_t length) noexcept
      : word_((uint64_t{length} << 1) | kInlineBit) {}

  uint64_t word_ = 0;
};

class Null final : public TZAbstractObject {
 public:
  static constexpr ValueKind kKind = ValueKind::kNull;
  constexpr Null() noexcept = default;
  ValueKind Kind() const noexcept override { return kKind; }
  bool IsEqual(const TZAbstractObject* other) const override;
  std::string AsText() const override { return "null"; }
  std::string_view ClassName() const override { return "NULL"; }
};

template <typename T>
const T* TZAbstractObject::As() const noexcept {
  if constexpr (std::is_same_v<T, Number>) {
    return IsNumber() ? static_cast<const Number*>(this) : nullptr;
  } else {
    return Kind() == T::kKind ? static_cast<const T*>(this) : nullptr;
  }
}

// The shared constants: the only Boolean and Null objects in a parsed document.
// They exist before the first parse and outlive every document.
extern Boolean* const JsonFalse;
extern Boolean* const JsonTrue;
extern Null* const JsonNull;

bool IsSharedConstant(const TZAbstractObject* value) noexcept;
Null* NullValue() noexcept;

inline constexpr std::string_view NotImplementedMessage = "Routine Not Implemented";
[[noreturn]] void RaiseNotImplemented();

}  // namespace ujson
