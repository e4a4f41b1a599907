// Whether a key or a value's text holds what the user searches for.
#include "find/text_matcher.h"

#include <ujson/number_text.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "text/text_conversion.h"

namespace vantory {
namespace {

// The needle as document bytes, or empty when the code page lacks a character of it.
std::string NeedleBytes(const QString& needle, ujson::CodePage code_page) {
  const std::u16string_view utf16(reinterpret_cast<const char16_t*>(needle.utf16()),
                                  static_cast<size_t>(needle.size()));
  std::string bytes = ujson::EncodeFromUtf16(utf16, code_page);
  if (ujson::DecodeToUtf16(bytes, code_page) != utf16) return {};
  return bytes;
}

void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (code_point & 0x3F));
}

// The ASCII bytes that some other character folds into in UTF-8 (the Kelvin
// sign into "k", say), from the system's case tables: a search that ignores
// case by ASCII alone would miss those. Unicode has cased letters in its first
// two planes only, and folding those once takes a few milliseconds.
const std::array<bool, 128>& AsciiFoldedFromOthers() {
  static const std::array<bool, 128> folded_into = [] {
    constexpr char32_t kLastCased = 0x1FFFF;
    std::string all;
    all.reserve(std::size_t{4} * kLastCased);
    for (char32_t code_point = 0x80; code_point <= kLastCased; ++code_point) {
      if (code_point < 0xD800 || code_point > 0xDFFF) AppendUtf8(all, code_point);
    }
    std::array<bool, 128> ascii{};
    for (const char c : ujson::FoldKey(all, ujson::CodePage::kUtf8)) {
      if (static_cast<unsigned char>(c) < 0x80) ascii[static_cast<unsigned char>(c)] = true;
    }
    return ascii;
  }();
  return folded_into;
}

}  // namespace

TextMatcher::TextMatcher(const QString& needle, bool match_case, ujson::CodePage code_page)
    : needle_(NeedleBytes(needle, code_page)), match_case_(match_case), code_page_(code_page) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool foldable = byte < 0x80 || code_page == ujson::CodePage::kWindows1252;
    const std::string folded =
        foldable ? ujson::FoldKey(std::string(1, static_cast<char>(byte)), code_page) : "";
    fold_[static_cast<size_t>(byte)] = folded.size() == 1 ? static_cast<unsigned char>(folded[0])
                                                          : static_cast<unsigned char>(byte);
  }
  if (!match_case_) needle_ = ujson::FoldKey(needle_, code_page_);
}

TextMatcher::TextMatcher(const QString& needle, bool match_case)
    : TextMatcher(needle, match_case, ujson::ActiveCodePage()) {}

TextMatcher::TextMatcher(std::shared_ptr<const RegexPattern> pattern)
    : pattern_(std::move(pattern)) {}

bool TextMatcher::MatchesNothing() const noexcept {
  return pattern_ != nullptr ? !pattern_->Valid() : needle_.empty();
}

bool TextMatcher::Matches(std::string_view text) const {
  if (pattern_ != nullptr) return pattern_->Matches(text);
  if (needle_.empty()) return false;
  if (match_case_) return text.find(needle_) != std::string_view::npos;
  if (code_page_ == ujson::CodePage::kWindows1252 || ujson::IsAsciiText(text))
    return FoldedTableMatch(text);
  return ujson::FoldKey(text, code_page_).find(needle_) != std::string::npos;
}

bool TextMatcher::MayMatchWithin(std::string_view alphabet) const {
  if (pattern_ != nullptr) return true;
  return std::all_of(needle_.begin(), needle_.end(), [&](char wanted) {
    return std::any_of(alphabet.begin(), alphabet.end(), [&](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return (match_case_ ? byte : fold_[byte]) == static_cast<unsigned char>(wanted);
    });
  });
}

std::optional<PlainNeedle> TextMatcher::Plain() const {
  if (pattern_ != nullptr || needle_.empty()) return {};
  if (match_case_) return PlainNeedle{needle_, false};
  if (!ujson::IsAsciiText(needle_)) return {};
  const auto folded_into_needle = [&](unsigned char folded) {
    return needle_.find(static_cast<char>(folded)) != std::string::npos;
  };
  if (code_page_ == ujson::CodePage::kUtf8) {
    const std::array<bool, 128>& folded_into = AsciiFoldedFromOthers();
    for (unsigned char c = 0; c < 0x80; ++c) {
      if (folded_into[c] && folded_into_needle(c)) return {};
    }
  } else {
    for (std::size_t byte = 0x80; byte < fold_.size(); ++byte) {
      if (fold_[byte] < 0x80 && folded_into_needle(fold_[byte])) return {};
    }
  }
  return PlainNeedle{needle_, true};
}

bool TextMatcher::FoldedTableMatch(std::string_view text) const {
  const size_t length = needle_.size();
  if (text.size() < length) return false;
  const auto first = static_cast<unsigned char>(needle_[0]);
  const auto* needle = reinterpret_cast<const unsigned char*>(needle_.data());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t last_start = text.size() - length;
  for (size_t at = 0; at <= last_start; ++at) {
    if (fold_[bytes[at]] != first) continue;
    size_t k = 1;
    while (k < length && fold_[bytes[at + k]] == needle[k]) ++k;
    if (k == length) return true;
  }
  return false;
}

ValueMatcher::ValueMatcher(TextMatcher text, DisplayFormat format)
    : text_(std::move(text)), format_(std::move(format)) {
  const QString& separator = format_.DecimalSeparator();
  if (separator.size() == 1 && separator.front().unicode() < 0x80) {
    separator_byte_ = static_cast<char>(separator.front().unicode());
  }
}

bool ValueMatcher::Matches(const ujson::TZAbstractObject* value) const {
  if (text_.MatchesNothing()) return false;
  if (value == nullptr) return text_.Matches("null");
  switch (value->Kind()) {
    case ujson::ValueKind::kString:
      return text_.Matches(value->As<ujson::String>()->Value());
    case ujson::ValueKind::kInteger: {
      char digits[16];
      const int32_t number = value->As<ujson::Integer>()->Value();
      const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
      return text_.Matches(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    case ujson::ValueKind::kDouble:
      return DoubleMatches(*value->As<ujson::Double>());
    case ujson::ValueKind::kBoolean:
      if (value->As<ujson::Boolean>()->Value()) {
        return text_.Matches("true") || text_.Matches("True");
      }
      return text_.Matches("false") || text_.Matches("False");
    case ujson::ValueKind::kNull:
      return text_.Matches("null");
    default:
      return false;
  }
}

bool ValueMatcher::DoubleMatches(const ujson::Double& value) const {
  // The digits a number keeps as written (an integer beyond 64 bits) are both
  // its source text and the list's text.
  if (const std::string_view digits = value.Digits(); !digits.empty()) {
    return text_.Matches(digits);
  }
  if (separator_byte_ == 0) return text_.Matches(ToDocumentText(format_.DoubleText(value)));
  if (value.NumberForm() != ujson::Double::Form::kReal) {
    return text_.Matches(value.Text(separator_byte_));
  }
  // The list's own digits, written without a string for each number.
  char text[ujson::kLongestFloatText];
  const char* end = ujson::WriteExactFloatText(text, value.Value(), separator_byte_);
  return text_.Matches(std::string_view(text, static_cast<size_t>(end - text)));
}

}  // namespace vantory
