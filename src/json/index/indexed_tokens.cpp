// Keys and scalars of a strict text in turn.
#include "ujson/indexed_tokens.h"

#include <array>
#include <cstring>

#include "index/text_walk.h"

namespace ujson {
namespace {

// Bytes that start a key or a scalar; the rest between them are brackets,
// commas, colons and blanks.
constexpr std::array<bool, 256> kStarts = [] {
  std::array<bool, 256> starts{};
  for (const char c : std::string_view("\"-0123456789tfn"))
    starts[static_cast<unsigned char>(c)] = true;
  return starts;
}();

// Any first byte other than 't' or 'f' reads as null; Next passes only a keyword's first byte
// here, which kStarts and its number test leave as t, f or n.
IndexedToken::Kind KeywordKind(char first) noexcept {
  if (first == 't') return IndexedToken::Kind::kTrue;
  if (first == 'f') return IndexedToken::Kind::kFalse;
  return IndexedToken::Kind::kNull;
}

}  // namespace

// Skips bytes that start no token, then reads one token and leaves pos_ one past it. Returns false
// once the text is spent, and every later call returns false as well.
bool IndexedTokens::Next(IndexedToken& token) noexcept {
  while (pos_ < text_.size() && !kStarts[static_cast<unsigned char>(text_[pos_])]) ++pos_;
  if (pos_ >= text_.size()) return false;
  const std::size_t start = pos_;
  token.offset = start;
  if (text_[start] != '"') {
    pos_ = detail::ScalarEnd(text_, start);
    token.text = text_.substr(start, pos_ - start);
    token.kind = text_[start] == '-' || (text_[start] >= '0' && text_[start] <= '9')
                     ? IndexedToken::Kind::kNumber
                     : KeywordKind(text_[start]);
    token.escaped = false;
    return true;
  }
  pos_ = detail::StringEnd(text_, start);
  // The text leaves out both quotes: StringEnd gives one past the closing quote, so for "ab" at
  // offset 0 it gives 4 and the text is bytes 1 and 2.
  token.text = text_.substr(start + 1, pos_ - start - 2);
  // Set when the bytes hold a backslash, so they may differ from the value the string reads as.
  token.escaped = std::memchr(token.text.data(), '\\', token.text.size()) != nullptr;
  const std::size_t after = detail::SkipStrictBlanks(text_, pos_);
  // A string is a key when the first non-blank byte after it is a colon; at the text's end it is a
  // plain string.
  token.kind = after < text_.size() && text_[after] == ':' ? IndexedToken::Kind::kKey
                                                           : IndexedToken::Kind::kString;
  return true;
}

}  // namespace ujson
