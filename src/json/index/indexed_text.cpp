// Compact and indented text written from an indexed text.
//
// The text is strict JSON already validated by the index's scan, so a walk
// over its tokens needs no checks: blanks are dropped (compact) or replaced by
// the layout's own (indented), brackets, commas, colons and keywords are
// copied, and each string or number is either copied or, when the writer
// would write it otherwise, read by the library and written by its rules.
#include <ujson/indexed_text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <ujson/code_page.h>
#include <ujson/indented_layout.h>
#include <ujson/json_document.h>
#include <ujson/number_text.h>
#include "index/compact_blocks.h"
#include "index/text_walk.h"
#include "numbers/plain_number.h"
#include "numbers/short_number.h"
#include "writer/text_buffer.h"
#include "writer/text_quote.h"
#include "writer/text_writer.h"

namespace ujson {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
constexpr std::string_view kLineBreak = "\r\n";

enum class ByteClass : uint8_t { kPlain, kBlank, kQuote, kNumber };

constexpr std::array<ByteClass, 256> kByteClasses = [] {
  std::array<ByteClass, 256> classes{};
  for (const char c : {' ', '\t', '\n', '\r'}) classes[static_cast<uint8_t>(c)] = ByteClass::kBlank;
  classes['"'] = ByteClass::kQuote;
  classes['-'] = ByteClass::kNumber;
  for (char c = '0'; c <= '9'; ++c) classes[static_cast<uint8_t>(c)] = ByteClass::kNumber;
  return classes;
}();

ByteClass ClassOf(char c) noexcept { return kByteClasses[static_cast<uint8_t>(c)]; }

bool ContinuesNumber(char c) noexcept {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Escapes the writer writes exactly so: \" \\ \b \f \n \r \t.
bool IsKeptEscape(char c) noexcept {
  return c == '"' || c == '\\' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';
}

constexpr unsigned char kSurrogateLead = 0xED;
constexpr uint64_t kOnes = ~uint64_t{0} / 255;
constexpr uint64_t kHighBits = kOnes * 0x80;

static_assert(std::endian::native == std::endian::little, "StringStops reads bytes low first");

constexpr uint64_t BytesEqual(uint64_t word, uint8_t c) noexcept {
  const uint64_t x = word ^ (kOnes * c);
  return (x - kOnes) & ~x & kHighBits;
}

// A word's bytes where a string's plain run may end: its closing quote, an
// escape, or what the writer may escape ('/' after '<', a surrogate half).
// The lowest flag is exact.
constexpr uint64_t StringStops(uint64_t word) noexcept {
  return BytesEqual(word, '"') | BytesEqual(word, '\\') | BytesEqual(word, '/') |
         BytesEqual(word, kSurrogateLead);
}

// A number the writer writes as written: a plain integer of up to 19 digits
// (64 bits; longer ones may lie beyond the double range) other than -0; or a
// fraction of at most 15 significant digits, without an exponent or a
// trailing zero, from 0.0001 up: its double's 15-digit text, which the writer
// takes as it reads back, is the fraction itself.
bool IsNumberAsWritten(std::string_view number) noexcept {
  constexpr std::size_t kLongestInteger = 19;
  constexpr std::size_t kLongestFraction = 15;
  constexpr std::size_t kMostLeadingZeros = 3;  // 0.0001
  const std::string_view digits = number.substr(number.front() == '-' ? 1 : 0);
  // One pass over the few bytes: find_first_of would call memchr per byte.
  std::size_t point = std::string_view::npos;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] == '.') point = i;
    if (digits[i] == 'e' || digits[i] == 'E') return false;
  }
  if (point == std::string_view::npos) return digits.size() <= kLongestInteger && number != "-0";
  if (digits.back() == '0') return false;
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction = digits.substr(point + 1);
  if (whole != "0") return whole.size() + fraction.size() <= kLongestFraction;
  const std::size_t zeros = fraction.find_first_not_of('0');
  return zeros <= kMostLeadingZeros && fraction.size() - zeros <= kLongestFraction;
}

class IndexedWriter {
 public:
  IndexedWriter(std::string_view text, const TextSink& sink) : text_(text), sink_(sink) {}

  bool Append(std::string_view piece) {
    out_.Append(piece);
    return FlushIfFull();
  }

  // The value written in [pos, end): runs already compact go out unchanged,
  // found a block at a time where they are long, else token by token.
  bool WriteCompact(std::size_t pos, std::size_t end) {
    const bool utf8 = ActiveCodePage() == CodePage::kUtf8;
    std::size_t run = pos;
    // Blocks start after a token, where the byte before is in the text.
    std::size_t retry_at = pos + 1;
    while (pos < end) {
      if (pos >= retry_at) {
        const detail::CleanBlocks clean =
            detail::FindCleanBlocks(text_, pos, std::min(end, pos + kChunkBytes), utf8);
        pos = clean.boundary;
        retry_at = clean.retry_at;
        if (pos - run >= kChunkBytes) {
          if (!Emit(run, pos)) return false;
          run = pos;
        }
        if (pos == end) break;
      }
      switch (ClassOf(text_[pos])) {
        case ByteClass::kPlain:
          while (++pos < end && ClassOf(text_[pos]) == ByteClass::kPlain) {
          }
          break;
        case ByteClass::kBlank:
          if (!Emit(run, pos)) return false;
          while (pos < end && ClassOf(text_[pos]) == ByteClass::kBlank) ++pos;
          run = pos;
          break;
        case ByteClass::kQuote: {
          bool as_written = true;
          const std::size_t after = StringTokenEnd(pos, as_written);
          if (!as_written) {
            if (!Emit(run, pos)) return false;
            AppendString(pos, after);
            run = after;
          }
          pos = after;
          break;
        }
        case ByteClass::kNumber: {
          const std::size_t after = NumberTokenEnd(pos);
          if (!IsNumberAsWritten(text_.substr(pos, after - pos))) {
            if (!Emit(run, pos)) return false;
            AppendNumber(pos, after);
            run = after;
          }
          pos = after;
          break;
        }
      }
      if (pos - run >= kChunkBytes) {
        if (!Emit(run, pos)) return false;
        run = pos;
      }
    }
    return Emit(run, end);
  }

  // The value written in [pos, end) laid out as the indented writer lays it
  // out; index tells how many members each container has.
  bool WriteIndented(const JsonIndex& index, std::size_t pos, std::size_t end, int32_t step,
                     int64_t indent) {
    stack_.clear();
    while (pos < end) {
      const char c = text_[pos];
      switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
          ++pos;
          continue;
        case '{':
        case '[':
          pos =
              OpenContainer(index, pos, step, stack_.empty() ? indent : stack_.back().child_indent);
          break;
        case ',':
          out_.Append(',');
          BreakLine(stack_.back().child_indent);
          ++pos;
          break;
        case ':':
          out_.Append(": ");
          ++pos;
          break;
        case '}':
        case ']':
          if (stack_.back().breaks) BreakLine(stack_.back().indent);
          out_.Append(c);
          stack_.pop_back();
          ++pos;
          break;
        case '"': {
          bool as_written = true;
          const std::size_t after = StringTokenEnd(pos, as_written);
          if (as_written) {
            out_.Append(text_.substr(pos, after - pos));
          } else {
            AppendString(pos, after);
          }
          pos = after;
          break;
        }
        default: {
          // A number or a keyword.
          const std::size_t after =
              ClassOf(c) == ByteClass::kNumber ? NumberTokenEnd(pos) : KeywordEnd(pos);
          const std::string_view token = text_.substr(pos, after - pos);
          if (ClassOf(c) != ByteClass::kNumber || IsNumberAsWritten(token)) {
            out_.Append(token);
          } else {
            AppendNumber(pos, after);
          }
          pos = after;
          break;
        }
      }
      if (!FlushIfFull()) return false;
    }
    return true;
  }

  bool Flush() {
    const bool more = out_.Size() == 0 || sink_(out_.View());
    out_.Clear();
    return more;
  }

 private:
  // An open container of the indented walk.
  struct Frame {
    bool breaks;
    int64_t indent;        // of the line it opens on
    int64_t child_indent;  // of its members' lines
  };

  std::size_t OpenContainer(const JsonIndex& index, std::size_t pos, int32_t step, int64_t indent) {
    const std::size_t count = index.Count({pos});
    const char open = text_[pos];
    out_.Append(open);
    if (count == 0) {
      std::size_t close = pos + 1;
      while (ClassOf(text_[close]) == ByteClass::kBlank) ++close;
      out_.Append(text_[close]);
      return close + 1;
    }
    // Counts beyond two break lines as two do.
    const bool breaks = BreaksLines(count >= 2 ? 2 : 1);
    const int64_t child_indent = breaks ? indent + step : indent;
    stack_.push_back({breaks, indent, child_indent});
    if (breaks) BreakLine(child_indent);
    return pos + 1;
  }

  void BreakLine(int64_t spaces) {
    out_.Append(kLineBreak);
    if (spaces > 0) out_.AppendSpaces(static_cast<std::size_t>(spaces));
  }

  bool FlushIfFull() { return out_.Size() < kChunkBytes || Flush(); }

  // Text [from, to) as it stands: a long run goes to the sink in place.
  bool Emit(std::size_t from, std::size_t to) {
    if (from == to) return true;
    const std::string_view run = text_.substr(from, to - from);
    if (run.size() >= kChunkBytes) return Flush() && sink_(run);
    return Append(run);
  }

  // One past the closing quote of the string at pos; as_written false when
  // the writer writes it otherwise.
  std::size_t StringTokenEnd(std::size_t pos, bool& as_written) const noexcept {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + pos + 1;
    const bool utf8 = ActiveCodePage() == CodePage::kUtf8;
    for (;;) {
      // Skip a word at a time up to the first byte that may matter.
      while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t stops = StringStops(word);
        if (stops != 0) {
          p += std::countr_zero(stops) / 8;
          break;
        }
        p += 8;
      }
      if (p == end) return text_.size();
      switch (static_cast<unsigned char>(*p)) {
        case '"':
          return static_cast<std::size_t>(p + 1 - begin);
        case '\\':
          if (!IsKeptEscape(p[1])) as_written = false;
          p += 2;
          continue;
        case '/':
          if (p[-1] == '<') as_written = false;
          break;
        case kSurrogateLead:
          if (utf8 && end - p >= 3 && (static_cast<unsigned char>(p[1]) & 0xE0) == 0xA0) {
            as_written = false;
          }
          break;
        default:
          break;
      }
      ++p;
    }
  }

  std::size_t NumberTokenEnd(std::size_t pos) const noexcept {
    while (pos < text_.size() && ContinuesNumber(text_[pos])) ++pos;
    return pos;
  }

  std::size_t KeywordEnd(std::size_t pos) const noexcept {
    return pos + (text_[pos] == 'f' ? 5 : 4);  // false; true, null
  }

  // The string at [begin, end) as the library reads it, then quoted by the
  // writer's rule.
  void AppendString(std::size_t begin, std::size_t end) {
    const std::string_view token = text_.substr(begin, end - begin);
    const std::string_view inside = token.substr(1, token.size() - 2);
    if (inside.find('\\') == std::string_view::npos) {
      AppendQuoted(out_, inside);
      return;
    }
    const auto read = TJSONDocument::Parse(token);
    AppendQuoted(out_, read->Root().As<String>()->Value());
  }

  // The number at [begin, end) as the library reads it and writes it: the
  // parser's short form at once, any other through the parser itself.
  void AppendReal(double real) {
    out_.Reserve(kLongestFloatText);
    out_.Advance(
        static_cast<std::size_t>(WriteExactFloatText(out_.Cursor(), real, '.') - out_.Cursor()));
  }

  void AppendInteger(int64_t integer) {
    constexpr std::size_t kLongest = 20;
    out_.Reserve(kLongest);
    const auto written = std::to_chars(out_.Cursor(), out_.Cursor() + kLongest, integer);
    out_.Advance(static_cast<std::size_t>(written.ptr - out_.Cursor()));
  }

  void AppendNumber(std::size_t begin, std::size_t end) {
    const char* const first = text_.data() + begin;
    const char* const last = text_.data() + end;
    detail::ShortNumber number;
    if (detail::ScanShortNumber(first, last, number) == last) {
      if (number.is_real) {
        AppendReal(number.real);
      } else {
        AppendInteger(number.integer);
      }
      return;
    }
    // An exponent takes the parser's one-pass reader: a parse of its own
    // per number made an array of them four times slower to copy.
    detail::PlainNumber plain;
    if (detail::ReadPlainNumber(first, last, plain) && plain.end == last && !plain.is_exact) {
      if (plain.is_integer) {
        AppendInteger(plain.integer);
      } else {
        AppendReal(plain.real);
      }
      return;
    }
    const auto read = TJSONDocument::Parse(text_.substr(begin, end - begin));
    out_.Append(detail::CompactText(&read->Root()));
  }

  std::string_view text_;
  const TextSink& sink_;
  TextBuffer out_;
  std::vector<Frame> stack_;
};

// Calls write(begin, end) for node's text, or for each value of a sequence's
// root in turn with a line break between them.
template <typename Write>
bool ForEachValue(const JsonIndex& index, IndexedNode node, IndexedWriter& writer, Write&& write) {
  const auto write_node = [&](IndexedNode value) {
    const std::string_view text = index.ValueText(value);
    return write(value.offset, value.offset + text.size());
  };
  if (node.offset != IndexedNode::kSequenceRoot) return write_node(node);
  const std::size_t count = index.Count(node);
  if (count == 0) return true;
  // Only blanks stand between a sequence's values, so the next one starts
  // after those that follow the one just written: asking the index for it
  // would scan that value a second time to find its end.
  IndexedNode value = index.Child(node, 0).value;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && !writer.Append(kLineBreak)) return false;
    const std::size_t end = value.offset + index.ValueText(value).size();
    if (!write(value.offset, end)) return false;
    value.offset = detail::SkipStrictBlanks(index.Text(), end);
  }
  return true;
}

}  // namespace

bool WriteIndexedCompactText(const JsonIndex& index, IndexedNode node, const TextSink& sink) {
  IndexedWriter writer(index.Text(), sink);
  return ForEachValue(
             index, node, writer,
             [&](std::size_t begin, std::size_t end) { return writer.WriteCompact(begin, end); }) &&
         writer.Flush();
}

bool WriteIndexedIndentedText(const JsonIndex& index, IndexedNode node, int32_t step,
                              const TextSink& sink, int32_t indent) {
  IndexedWriter writer(index.Text(), sink);
  return ForEachValue(index, node, writer,
                      [&](std::size_t begin, std::size_t end) {
                        return writer.WriteIndented(index, begin, end, step, indent);
                      }) &&
         writer.Flush();
}

}  // namespace ujson
