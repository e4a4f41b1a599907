// Finding a plain needle in a strict text by its bytes, without reading the
// text token by token: the strings that hold the needle as written, and the
// strings whose escapes may write it (whose text only the reader can tell),
// in the order of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ujson {

struct FoundString {
  // The string's opening quote.
  std::size_t offset = 0;
  // Whether the string is an object member's key.
  bool key = false;
  // True when an escape that may write a byte of the needle (\u or \/)
  // comes before any match as written: the string may or may not hold the
  // needle once read, which the caller decides. False when it holds the
  // needle as written.
  bool escaped = false;
};

class IndexedFind {
 public:
  // Whether a needle can be found by its bytes: at least one byte, and no
  // quote, backslash or control code, which strict text writes only as
  // escapes.
  static bool Findable(std::string_view needle) noexcept;

  // text must be strict JSON or JSON Lines, as a JsonIndex was built from:
  // nothing is validated. needle must be Findable; with ignore_ascii_case
  // ASCII letters match in either case (the needle's own case does not
  // matter).
  IndexedFind(std::string_view text, std::string_view needle, bool ignore_ascii_case);

  // Scans at least bytes more of the text (whole blocks of 64), appending each
  // string found once, in the order of the text. Returns whether the text is
  // done.
  bool Scan(std::size_t bytes, std::vector<FoundString>& found);
  bool Done() const noexcept { return pos_ >= text_.size(); }
  // Bytes scanned so far.
  std::size_t Position() const noexcept { return pos_; }

  static constexpr std::size_t kBlockBytes = 64;

 private:
  // The block of the text at pos_, read from p (the text, or a padded copy
  // of its end).
  void ScanBlock(const char* p, std::vector<FoundString>& found);
  bool HoldsNeedleAt(const char* p) const noexcept;
  // Whether the string closing at closing_quote is a member's key.
  bool KeyFollows(std::size_t closing_quote) const noexcept;

  std::string_view text_;
  std::string needle_;  // lower-cased when ASCII case is ignored
  bool ignore_ascii_case_;
  std::size_t pos_ = 0;
  // What the blocks before pos_ leave for the next one.
  bool in_string_ = false;
  bool escape_pending_ = false;  // the last byte was a backslash that escapes the next
  std::size_t open_quote_ = 0;   // the opening quote of the last string begun
  std::size_t decided_ = std::string_view::npos;  // the last string found
  bool key_pending_ = false;                      // whether it is a key is known once it closes
  std::string tail_;                              // the text's last bytes, padded for whole blocks
  std::size_t tail_start_ = 0;
};

}  // namespace ujson
