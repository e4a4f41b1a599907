// A whole JSON text as one document: any value at the top, or a sequence of
// values written one after another (JSON Lines, concatenated values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "exceptions.h"
#include "values.h"

namespace ujson {

namespace detail {
class Arena;
}  // namespace detail

// Called by the parser every few megabytes (and once at the end) with the
// bytes read so far and the total; returning false stops the parse, which
// then raises ParseCancelled.
using ParseProgress = std::function<bool(std::size_t done, std::size_t total)>;

class TJSONDocument {
 public:
  // One value of any kind followed only by blanks and comments; or several
  // values separated only by blanks and comments, which make a sequence. Any
  // other text after a value raises ParseException at that text. The dialect,
  // messages and positions are those of TJSONObject's parser; other errors
  // raised while reading (a bad \u escape's EConvertError) carry their
  // position too. For a text over kLongestQuotedSource bytes a message names
  // the source by its first 64 bytes, "... (", its length and " bytes)"
  // instead of copying it whole; Reason, Position and Excerpt stay exact.
  static std::unique_ptr<TJSONDocument> Parse(std::string_view text,
                                              const ParseProgress& progress = {});

  // A sequence of this document's values (its root's items for a sequence,
  // else its root) followed by the values of more_text, read as Parse reads a
  // text. This document stays as it was and valid, on any thread: the two
  // share their values, so a follower of a growing file pays only for the new
  // ones. Raises as Parse does, leaving this document as it was.
  std::unique_ptr<TJSONDocument> Extended(std::string_view more_text) const;

  TJSONDocument(const TJSONDocument&) = delete;
  TJSONDocument& operator=(const TJSONDocument&) = delete;
  ~TJSONDocument();

  // A sequence's root is a TJSONArray of its values.
  const TZAbstractObject& Root() const noexcept { return *root_; }
  bool IsSequence() const noexcept { return is_sequence_; }

  // Compact; a sequence gives one value per line, CR LF between them.
  std::string AsText() const;
  // A sequence gives each value's indented text in turn, CR LF between them.
  std::string AsIndentedText(int32_t step) const;

  // Texts longer than this keep only their start in error messages.
  static constexpr std::size_t kLongestQuotedSource = std::size_t{1} << 20;

 private:
  // What a document and those extended from it share: the arenas of their
  // values and the lists of the sequence's items.
  struct Pieces;

  TJSONDocument(std::shared_ptr<detail::Arena> arena, const TZAbstractObject* root,
                bool is_sequence) noexcept;

  template <typename WriteValue>
  std::string JoinValues(WriteValue&& write) const;

  std::shared_ptr<detail::Arena> arena_;
  const TZAbstractObject* root_;
  bool is_sequence_;
  // Set once extended; nullptr for a document parsed whole.
  std::shared_ptr<Pieces> pieces_;
};

}  // namespace ujson
