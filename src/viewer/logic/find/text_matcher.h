// Whether a key or a value's text holds what the user searches for, compared
// as the library's bytes so that no text of the document becomes a QString.
#pragma once

#include <ujson/code_page.h>
#include <ujson/values.h>

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "find/regex_pattern.h"
#include "text/display_format.h"

namespace vantory {

// A needle that matches exactly where its bytes stand in a text, with ASCII
// letters of either case when case is ignored.
struct PlainNeedle {
  std::string bytes;
  bool ignore_ascii_case = false;
};

class TextMatcher {
 public:
  // Ignoring case folds both texts as the library folds keys. An empty needle,
  // or one the code page cannot hold, matches nothing.
  TextMatcher(const QString& needle, bool match_case, ujson::CodePage code_page);
  TextMatcher(const QString& needle, bool match_case);
  // Matches where pattern does; an invalid pattern matches nothing.
  explicit TextMatcher(std::shared_ptr<const RegexPattern> pattern);

  bool MatchesNothing() const noexcept;
  // Whether text holds the needle.
  bool Matches(std::string_view text) const;
  // Whether a text made of these bytes alone could hold the needle, so that a
  // search may pass over texts that cannot; a pattern may match anything.
  bool MayMatchWithin(std::string_view alphabet) const;
  // The needle, when Matches is a plain search for its bytes: no pattern,
  // and where case is ignored an ASCII needle that no other character folds
  // into.
  std::optional<PlainNeedle> Plain() const;

 private:
  bool FoldedTableMatch(std::string_view text) const;

  std::shared_ptr<const RegexPattern> pattern_;  // instead of the needle
  std::string needle_;                           // folded unless case matters
  bool match_case_ = true;
  ujson::CodePage code_page_ = ujson::CodePage::kUtf8;
  // Each byte's fold: every byte in Windows-1252, ASCII in UTF-8 (where a
  // longer character needs the library's whole-text fold).
  std::array<unsigned char, 256> fold_{};
};

// A scalar value as the list shows it: strings by their text, numbers by the
// digits the list shows (and their text as written, where a number keeps it), booleans as
// "True"/"False" or "true"/"false", null (and an absent item) as "null". Containers never match.
class ValueMatcher {
 public:
  ValueMatcher(TextMatcher text, DisplayFormat format);

  const TextMatcher& Text() const noexcept { return text_; }
  const DisplayFormat& Format() const noexcept { return format_; }
  bool Matches(const ujson::TZAbstractObject* value) const;

 private:
  bool DoubleMatches(const ujson::Double& value) const;

  TextMatcher text_;
  DisplayFormat format_;
  char separator_byte_ = 0;  // the decimal separator when it is one ASCII byte
};

}  // namespace vantory
