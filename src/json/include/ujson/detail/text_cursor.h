// The reading position over a JSON source text and the character-level rules
// shared by the public tokenizer and the document parser.
//
// Position is 1-based; one past the text is the end marker (NUL is read there
// once), and the position never goes beyond length + 2.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "../exceptions.h"

namespace ujson::detail {

// A bare token after trimming, with what it reads as.
struct BareToken {
  // kSigned, kUnsigned and kDigits are doubles that keep an integer exact;
  // kDigits also keeps the text of a number beyond the double range.
  enum class Kind : uint8_t {
    kTrue,
    kFalse,
    kNull,
    kInteger,
    kDouble,
    kSigned,
    kUnsigned,
    kDigits,
    kString
  };
  Kind kind = Kind::kString;
  int32_t integer = 0;
  double real = 0;        // the nearest double of every kind of double
  uint64_t exact = 0;     // kSigned (two's complement) and kUnsigned
  std::string_view text;  // a view into the source; kDigits: the text to keep
};

class TextCursor {
 public:
  // The largest text whose every position fits a 32-bit signed integer.
  static constexpr std::size_t kMaxLength = std::numeric_limits<int32_t>::max() - 2;

  // Raises Exception for a text longer than kMaxLength.
  explicit TextCursor(std::string_view source);

  int32_t Position() const noexcept { return position_; }
  std::string_view Source() const noexcept { return {data_, static_cast<std::size_t>(length_)}; }
  bool HasMore() const noexcept { return position_ <= length_ + 1; }
  // Characters not read yet.
  std::size_t Remaining() const noexcept {
    return position_ <= length_ ? static_cast<std::size_t>(length_ - position_ + 1) : 0;
  }

  char ReadChar() noexcept {
    if (position_ > length_) {
      if (position_ == length_ + 1) ++position_;
      return '\0';
    }
    return data_[position_++ - 1];
  }

  void StepBack() noexcept {
    if (position_ > 1) --position_;
  }

  std::string_view ReadChars(int32_t count);
  // The next character that is neither a blank nor inside a comment.
  char NextSignificant() {
    if (position_ <= length_) {
      const char c = data_[position_ - 1];
      if (static_cast<unsigned char>(c) > 32 && c != '/' && c != '#') {
        ++position_;
        return c;
      }
    }
    return NextSignificantSlow();
  }
  // NextSignificant where one space is the usual blank (after a key's
  // separator in indented text): that space costs no blank scan.
  char NextSignificantPastSpace() {
    if (position_ < length_ && data_[position_ - 1] == ' ') {
      const char c = data_[position_];
      if (static_cast<unsigned char>(c) > 32 && c != '/' && c != '#') {
        position_ += 2;
        return c;
      }
    }
    return NextSignificant();
  }
  // The content of a quoted string whose opening quote was just read: a view
  // into the source when it holds no escape, otherwise into buffer.
  std::string_view ReadQuoted(char quote, std::string& buffer);
  // A bare token that begins with first, the character just read.
  BareToken ReadBareToken(char first);
  // For readers that scan the text themselves: the character just read, the
  // end of the text, and the move to p, a place they found within it.
  const char* LastRead() const noexcept { return data_ + position_ - 2; }
  const char* End() const noexcept { return data_ + length_; }
  void ResumeAt(const char* p) noexcept { position_ = static_cast<int32_t>(p - data_) + 1; }

  // The error at the current position.
  ParseException MakeParseError(std::string_view message) const;
  // The error at a given position: where the offending token starts.
  ParseException MakeParseErrorAt(int32_t position, std::string_view message) const;
  // The error at the significant character just read, which is wrong there
  // (the end marker when the text ended).
  ParseException MakeParseErrorAtLastRead(std::string_view message) const {
    return MakeParseErrorAt(position_ - 1, message);
  }
  // " at character N of SOURCE", N the current position.
  std::string Describe() const { return DescribeAt(position_); }
  std::string DescribeAt(int32_t position) const;
  // Messages name only the start of a source longer than kElidedSourceLead.
  void ElideSourceInMessages() noexcept { elide_source_ = true; }
  static constexpr std::size_t kElidedSourceLead = 64;

 private:
  char NextSignificantSlow();
  void SkipBlanks() noexcept;
  bool TryPlainNumber(BareToken& token) noexcept;
  bool TryShortNumber(const char* start, const char* end, BareToken& token) noexcept;
  void SkipLineComment() noexcept;
  void SkipBlockComment();
  void AppendEscape(std::string& buffer);
  void AppendUnicodeEscape(std::string& buffer);
  bool AppendUnicodeEscapeRun(std::string& buffer);
  bool TryLowSurrogateEscape(char16_t& low) const noexcept;

  const char* data_;
  int32_t length_;
  int32_t position_ = 1;
  bool elide_source_ = false;
};

}  // namespace ujson::detail
