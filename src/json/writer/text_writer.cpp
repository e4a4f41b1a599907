// The compact and indented JSON writers of objects and arrays.
//
// One walk serves both layouts: it uses an explicit stack, so nesting depth is
// bounded by memory only, and writes straight into one growing TextBuffer.
// Members are written by position, each with its own value.
#include "writer/text_writer.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <ujson/indented_layout.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include <ujson/text_output.h>
#include <ujson/values.h>
#include "numbers/decimal_text.h"
#include "writer/text_buffer.h"
#include "writer/text_quote.h"

namespace ujson {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The value as its class once a switch on its kind has chosen it: asking the
// kind again would be a second virtual call per value.
template <typename T>
const T& OfKnownKind(const TZAbstractObject& value) noexcept {
  return static_cast<const T&>(value);
}

class ValueWriter {
 public:
  // With a sink, the text goes to it in pieces of about kChunkBytes as it is
  // written; Write then tells whether the sink took all of it.
  explicit ValueWriter(TextBuffer& out, const TextSink* sink = nullptr)
      : out_(out), sink_(sink), stack_(TakeSpareStack()) {}
  ~ValueWriter() { GiveBackStack(std::move(stack_)); }
  ValueWriter(const ValueWriter&) = delete;
  ValueWriter& operator=(const ValueWriter&) = delete;

  static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

  void WriteNumber(const Number& number) {
    if (const Integer* integer = number.As<Integer>()) {
      WriteInteger(integer->Value());
    } else {
      WriteDouble(*number.As<Double>());
    }
  }

  // One walk for both layouts, without recursion.
  template <typename Layout>
  bool Write(const TZAbstractObject* root, int64_t indent, const Layout& layout) {
    Open(root, indent);
    while (!stack_.empty()) {
      if (sink_ != nullptr && out_.Size() >= kChunkBytes && !Flush()) return false;
      Frame& frame = stack_.back();
      if (frame.next == frame.count) {
        layout.BeforeClose(out_, frame.count, frame.indent);
        out_.Append(frame.object != nullptr ? '}' : ']');
        stack_.pop_back();
        continue;
      }
      const int32_t index = frame.next++;
      const int64_t child_indent = layout.ChildIndent(frame.count, frame.indent);
      layout.BeforeChild(out_, frame.count, index, child_indent);
      const TZAbstractObject* child;
      if (frame.object != nullptr) {
        child = frame.object->ValueAt(index);
        AppendQuoted(out_, frame.object->KeyAt(index));
        out_.Append(Layout::kKeySeparator);
      } else {
        child = frame.array->Find(index);
        const ValueKind known = frame.array->ItemKind();
        if (known != ValueKind::kAbstract) {
          OpenOfKind(*child, known, child_indent);  // may grow the stack
          continue;
        }
      }
      Open(child, child_indent);  // may grow the stack: frame is not used after this
    }
    return sink_ == nullptr || Flush();
  }

 private:
  // An open container: exactly one of object and array is set.
  struct Frame {
    const TJSONObject* object;
    const TJSONArray* array;
    int32_t next;
    int32_t count;
    int64_t indent;
  };

  bool Flush() {
    const bool more = out_.Size() == 0 || (*sink_)(out_.View());
    out_.Clear();
    return more;
  }

  // Writes a scalar or an empty container whole; opens any other container
  // and leaves its members to the walk.
  [[gnu::always_inline]] void Open(const TZAbstractObject* value, int64_t indent) {
    if (value == nullptr) {
      out_.Append("null");
      return;
    }
    OpenOfKind(*value, value->Kind(), indent);
  }

  // The same, kind being the value's own, known without asking it.
  [[gnu::always_inline]] void OpenOfKind(const TZAbstractObject& value, ValueKind kind,
                                         int64_t indent) {
    switch (kind) {
      case ValueKind::kNull:
        out_.Append("null");
        return;
      case ValueKind::kInteger:
        WriteInteger(OfKnownKind<Integer>(value).Value());
        return;
      case ValueKind::kDouble:
        WriteDouble(OfKnownKind<Double>(value));
        return;
      case ValueKind::kBoolean:
        out_.Append(OfKnownKind<Boolean>(value).Value() ? "true" : "false");
        return;
      case ValueKind::kString:
        AppendQuoted(out_, OfKnownKind<String>(value).Value());
        return;
      case ValueKind::kObject: {
        const auto& object = OfKnownKind<TJSONObject>(value);
        OpenContainer({&object, nullptr, 0, object.Count(), indent}, "{}");
        return;
      }
      case ValueKind::kArray: {
        const auto& array = OfKnownKind<TJSONArray>(value);
        OpenContainer({nullptr, &array, 0, array.Count(), indent}, "[]");
        return;
      }
      case ValueKind::kAbstract:
      case ValueKind::kTokener:
        break;
    }
    AppendQuoted(out_, value.AsText());
  }

  void OpenContainer(const Frame& frame, std::string_view brackets) {
    if (frame.count <= 0) {
      out_.Append(brackets);
      return;
    }
    out_.Append(brackets[0]);
    stack_.push_back(frame);
  }

  void WriteInteger(int32_t value) {
    constexpr std::size_t kLongest = 11;  // "-2147483648"
    out_.Reserve(kLongest);
    out_.Advance(
        static_cast<std::size_t>(detail::PutDecimal(out_.Cursor(), value) - out_.Cursor()));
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

  // The thread's last stack, kept for its next writer: a small text then
  // costs no allocation for its open containers.
  static std::vector<Frame>& SpareStack() noexcept {
    thread_local std::vector<Frame> spare;
    return spare;
  }
  static std::vector<Frame> TakeSpareStack() noexcept {
    std::vector<Frame> stack = std::move(SpareStack());
    stack.clear();
    return stack;
  }
  static void GiveBackStack(std::vector<Frame>&& stack) noexcept {
    constexpr std::size_t kSpareFrames = 4096;
    std::vector<Frame>& spare = SpareStack();
    if (stack.capacity() <= kSpareFrames && stack.capacity() > spare.capacity())
      spare = std::move(stack);
  }

  TextBuffer& out_;
  const TextSink* sink_;
  std::vector<Frame> stack_;
};

// Everything on one line, no blanks.
struct CompactLayout {
  static constexpr std::string_view kKeySeparator = ":";
  static int64_t ChildIndent(int32_t, int64_t) noexcept { return 0; }
  static void BeforeChild(TextBuffer& out, int32_t, int32_t index, int64_t) {
    if (index > 0) out.Append(',');
  }
  static void BeforeClose(TextBuffer&, int32_t, int64_t) noexcept {}
};

// One member or item per line, step more spaces per level, where the shared
// layout rule breaks lines; otherwise the value stays on its container's line
// and indent.
struct IndentedLayout {
  static constexpr std::string_view kKeySeparator = ": ";
  int32_t step;

  int64_t ChildIndent(int32_t count, int64_t indent) const noexcept {
    return BreaksLines(count) ? indent + step : indent;
  }
  static void BeforeChild(TextBuffer& out, int32_t count, int32_t index, int64_t child_indent) {
    if (!BreaksLines(count)) return;
    if (index > 0) out.Append(',');
    BreakLine(out, child_indent);
  }
  static void BeforeClose(TextBuffer& out, int32_t count, int64_t indent) {
    if (BreaksLines(count)) BreakLine(out, indent);
  }
  static void BreakLine(TextBuffer& out, int64_t spaces) {
    out.Append(kLineBreak);
    if (spaces > 0) out.AppendSpaces(static_cast<std::size_t>(spaces));
  }
};

}  // namespace

namespace detail {

std::string CompactText(const TZAbstractObject* value) {
  TextBuffer out;
  ValueWriter(out).Write(value, 0, CompactLayout{});
  return out.Take();
}

std::string IndentedText(const TZAbstractObject* value, int32_t step, int32_t indent) {
  TextBuffer out;
  ValueWriter(out).Write(value, indent, IndentedLayout{step});
  return out.Take();
}

bool WriteCompact(const TZAbstractObject* value, const TextSink& sink) {
  TextBuffer out;
  return ValueWriter(out, &sink).Write(value, 0, CompactLayout{});
}

bool WriteIndented(const TZAbstractObject* value, int32_t step, int32_t indent,
                   const TextSink& sink) {
  TextBuffer out;
  return ValueWriter(out, &sink).Write(value, indent, IndentedLayout{step});
}

std::string JoinedText(const TJSONArray& array, std::string_view separator) {
  TextBuffer out;
  ValueWriter writer(out);
  for (int32_t index = 0; index < array.Count(); ++index) {
    if (index > 0) out.Append(separator);
    writer.Write(array.Find(index), 0, CompactLayout{});
  }
  return out.Take();
}

std::string QuotedText(std::string_view text) {
  TextBuffer out;
  AppendQuoted(out, text);
  return out.Take();
}

std::string NumberText(const Number& value) {
  TextBuffer out;
  ValueWriter(out).WriteNumber(value);
  return out.Take();
}

}  // namespace detail

}  // namespace ujson
