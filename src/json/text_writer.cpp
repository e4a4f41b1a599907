// The compact and indented JSON writers of objects and arrays.
//
// Both walk the tree with an explicit stack, so nesting depth is bounded by
// memory only, and write straight into one growing TextBuffer. Members are
// written by position, each with its own value.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include <ujson/values.h>
#include "text_buffer.h"
#include "text_quote.h"

namespace ujson {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

class ValueWriter {
 public:
  explicit ValueWriter(TextBuffer& out) : out_(out) {}

  void WriteNumber(const Number& number) {
    if (number.Kind() == ValueKind::kInteger) {
      WriteInteger(static_cast<const Integer&>(number).Value());
    } else {
      WriteDouble(static_cast<const Double&>(number));
    }
  }

  void WriteCompact(const TZAbstractObject* root) {
    Open(root, 0);
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (frame.next == frame.count) {
        out_.Append(IsObject(frame) ? '}' : ']');
        stack_.pop_back();
        continue;
      }
      const int32_t index = frame.next++;
      if (index > 0) out_.Append(',');
      const TZAbstractObject* child = ChildAt(frame, index);
      if (IsObject(frame)) {
        AppendQuoted(out_, AsObject(frame).KeyAt(index));
        out_.Append(':');
      }
      Open(child, 0);  // may grow the stack: frame is not used after this
    }
  }

  void WriteIndented(const TZAbstractObject* root, int32_t step, int64_t indent) {
    Open(root, indent);
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      const bool multiline = frame.count >= 2;
      if (frame.next == frame.count) {
        if (multiline) BreakLine(frame.indent);
        out_.Append(IsObject(frame) ? '}' : ']');
        stack_.pop_back();
        continue;
      }
      const int32_t index = frame.next++;
      // A one-member container keeps its value on its own line and indent.
      const int64_t child_indent = multiline ? frame.indent + step : frame.indent;
      if (multiline) {
        if (index > 0) out_.Append(',');
        BreakLine(child_indent);
      }
      const TZAbstractObject* child = ChildAt(frame, index);
      if (IsObject(frame)) {
        AppendQuoted(out_, AsObject(frame).KeyAt(index));
        out_.Append(": ");
      }
      Open(child, child_indent);  // frame is not used after this
    }
  }

 private:
  struct Frame {
    const TZAbstractObject* container;
    int32_t next;
    int32_t count;
    int64_t indent;
  };

  static bool IsObject(const Frame& frame) noexcept {
    return frame.container->Kind() == ValueKind::kObject;
  }
  static const TJSONObject& AsObject(const Frame& frame) noexcept {
    return static_cast<const TJSONObject&>(*frame.container);
  }
  static const TJSONArray& AsArray(const Frame& frame) noexcept {
    return static_cast<const TJSONArray&>(*frame.container);
  }
  static const TZAbstractObject* ChildAt(const Frame& frame, int32_t index) noexcept {
    return IsObject(frame) ? AsObject(frame).ValueAt(index) : AsArray(frame).Find(index);
  }

  // Writes a scalar or an empty container whole; opens any other container
  // and leaves its members to the walk.
  [[gnu::always_inline]] void Open(const TZAbstractObject* value, int64_t indent) {
    if (value == nullptr) {
      out_.Append("null");
      return;
    }
    switch (value->Kind()) {
      case ValueKind::kNull:
        out_.Append("null");
        return;
      case ValueKind::kInteger:
        WriteInteger(static_cast<const Integer*>(value)->Value());
        return;
      case ValueKind::kDouble:
        WriteDouble(*static_cast<const Double*>(value));
        return;
      case ValueKind::kBoolean:
        out_.Append(static_cast<const Boolean*>(value)->Value() ? "true" : "false");
        return;
      case ValueKind::kString:
        AppendQuoted(out_, static_cast<const String*>(value)->Value());
        return;
      case ValueKind::kObject:
        OpenContainer(value, static_cast<const TJSONObject*>(value)->Count(), "{}", indent);
        return;
      case ValueKind::kArray:
        OpenContainer(value, static_cast<const TJSONArray*>(value)->Count(), "[]", indent);
        return;
      case ValueKind::kAbstract:
      case ValueKind::kTokener:
        break;
    }
    AppendQuoted(out_, value->AsText());
  }

  void OpenContainer(const TZAbstractObject* container, int32_t count, std::string_view brackets,
                     int64_t indent) {
    if (count <= 0) {
      out_.Append(brackets);
      return;
    }
    out_.Append(brackets[0]);
    stack_.push_back(Frame{container, 0, count, indent});
  }

  void BreakLine(int64_t spaces) {
    out_.Append(kLineBreak);
    if (spaces > 0) out_.AppendSpaces(static_cast<std::size_t>(spaces));
  }

  void WriteInteger(int32_t value) {
    constexpr std::size_t kLongest = 11;  // "-2147483648"
    out_.Reserve(kLongest);
    const auto result = std::to_chars(out_.Cursor(), out_.Cursor() + kLongest, value);
    out_.Advance(static_cast<std::size_t>(result.ptr - out_.Cursor()));
  }

  void WriteDouble(const Double& number) {
    switch (number.NumberForm()) {
      case Double::Form::kReal:
        out_.Reserve(kLongestFloatText);
        out_.Advance(static_cast<std::size_t>(
            WriteExactFloatText(out_.Cursor(), number.Value(), '.') - out_.Cursor()));
        return;
      case Double::Form::kSigned:
        WriteExactInteger(number.SignedValue());
        return;
      case Double::Form::kUnsigned:
        WriteExactInteger(number.UnsignedValue());
        return;
      case Double::Form::kDigits:
        out_.Append(number.Digits());
        return;
    }
  }

  template <typename Integral>
  void WriteExactInteger(Integral value) {
    constexpr std::size_t kLongest = 20;  // "-9223372036854775808", "18446744073709551615"
    out_.Reserve(kLongest);
    const auto result = std::to_chars(out_.Cursor(), out_.Cursor() + kLongest, value);
    out_.Advance(static_cast<std::size_t>(result.ptr - out_.Cursor()));
  }

  TextBuffer& out_;
  std::vector<Frame> stack_;
};

std::string CompactText(const TZAbstractObject* value) {
  TextBuffer out;
  ValueWriter(out).WriteCompact(value);
  return out.Take();
}

std::string IndentedText(const TZAbstractObject* value, int32_t step, int32_t indent) {
  TextBuffer out;
  ValueWriter(out).WriteIndented(value, step, indent);
  return out.Take();
}

}  // namespace

std::string TJSONObject::QuoteText(std::string_view text) {
  TextBuffer out;
  AppendQuoted(out, text);
  return out.Take();
}

std::string TJSONObject::NumberText(const Number* value) {
  if (value == nullptr) return {};
  TextBuffer out;
  ValueWriter(out).WriteNumber(*value);
  return out.Take();
}

std::string TJSONObject::ValueText(const TZAbstractObject* value) { return CompactText(value); }

std::string TJSONObject::IndentedValueText(const TZAbstractObject* value, int32_t step,
                                           int32_t indent) {
  return IndentedText(value, step, indent);
}

std::string TJSONObject::AsText() const { return CompactText(this); }

std::string TJSONObject::AsIndentedText(int32_t step, int32_t indent) const {
  return IndentedText(this, step, indent);
}

std::string TJSONArray::JoinText(std::string_view separator) const {
  TextBuffer out;
  ValueWriter writer(out);
  const int32_t count = Count();
  for (int32_t index = 0; index < count; ++index) {
    if (index > 0) out.Append(separator);
    writer.WriteCompact(Find(index));
  }
  return out.Take();
}

std::string TJSONArray::AsText() const { return CompactText(this); }

std::string TJSONArray::AsIndentedText(int32_t step, int32_t indent) const {
  return IndentedText(this, step, indent);
}

}  // namespace ujson
