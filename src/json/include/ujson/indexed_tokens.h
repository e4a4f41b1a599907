// The keys and scalars of a strict text one after another, in the order of
// the text, without walking its containers: what a search of a whole indexed
// text reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ujson {

struct IndexedToken {
  enum class Kind : uint8_t { kKey, kString, kNumber, kTrue, kFalse, kNull };
  Kind kind = Kind::kNull;
  // The token's first byte: a string's opening quote.
  std::size_t offset = 0;
  // A key's or string's bytes between its quotes, escapes as written; a
  // number's or keyword's text.
  std::string_view text;
  // Whether a string's bytes hold an escape.
  bool escaped = false;
};

class IndexedTokens {
 public:
  // text must be strict JSON or JSON Lines, as a JsonIndex was built from:
  // nothing is validated. Reading starts at byte from.
  explicit IndexedTokens(std::string_view text, std::size_t from = 0) noexcept
      : text_(text), pos_(from) {}

  // The next key or scalar; false at the end of the text.
  bool Next(IndexedToken& token) noexcept;
  // Where the next token is looked for.
  std::size_t Position() const noexcept { return pos_; }

 private:
  std::string_view text_;
  std::size_t pos_;
};

}  // namespace ujson
