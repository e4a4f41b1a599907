// Splits one line of JSON text into coloured spans, carrying what a line leaves
// open (a block comment, a string continued by a backslash) to the next line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantory {

enum class SyntaxKind : uint8_t {
  kKey,          // a string or word followed by ":", "=" or "=>" on the same line
  kString,       // a double-quoted string (and, leniently, a single-quoted one)
  kNumber,       // decimal or "0x" hexadecimal
  kKeyword,      // true, false, null (in any case when lenient)
  kPunctuation,  // { } [ ] , : and, leniently, ; = =>
  kComment,      // # and // to the end of the line, /* to */
  kLenient,      // a bare word or a single-quoted string that is no key
};

struct SyntaxSpan {
  std::size_t start = 0;   // byte offset in the line
  std::size_t length = 0;  // bytes
  SyntaxKind kind = SyntaxKind::kString;
  bool operator==(const SyntaxSpan&) const = default;
};

// What the end of a line leaves open for the next one.
enum class LineState : uint8_t {
  kPlain,
  kBlockComment,  // inside /* ... */
  kDoubleQuoted,  // a "..." string whose line ended with a backslash
  kSingleQuoted,  // the same for '...'
};

// Strict is the library's own output (the text pane): no comments, no single
// quotes, keywords in lower case only. Lenient is what the parser accepts (the
// source window).
enum class SyntaxDialect : uint8_t { kStrict, kLenient };

struct ColouredLine {
  std::vector<SyntaxSpan> spans;  // in order, never overlapping; blanks get none
  LineState next = LineState::kPlain;
};

// The spans of line (UTF-8 bytes, no line break), in time linear in its length.
// A key is recognised only when its ":" or "=" follows on the same line, so a
// source text that puts the colon on the next line shows that key as a string.
// An unterminated string runs to the end of the line and does not carry over
// unless the line ends with a backslash inside it, which the parser takes as a
// line break within the string.
ColouredLine ColourLine(std::string_view line, LineState state, SyntaxDialect dialect);

}  // namespace vantory
