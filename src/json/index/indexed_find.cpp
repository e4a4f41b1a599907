// Finding a plain needle in a strict text by its bytes, 64 bytes at a time:
// each block gives the needle's likely starts (its first and last bytes in
// place), the quotes and the backslashes, and from those which bytes are
// inside a string, the way parallel JSON scanners find them.
#include "ujson/indexed_find.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "index/text_walk.h"
#include "scan/block16.h"

namespace ujson {
namespace {

using Block = detail::scan::active::Block16;

char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

struct BlockMasks {
  uint64_t quotes = 0;
  uint64_t backslashes = 0;
  uint64_t starts = 0;  // bytes where the needle's first and last bytes both fit
};

// The two forms a needle byte matches: itself twice, or both cases of a letter.
struct NeedleByte {
  char one;
  char other;
};

BlockMasks MasksOf(const char* p, NeedleByte first, NeedleByte last, std::size_t last_at) noexcept {
  BlockMasks masks;
  for (unsigned k = 0; k < 4; ++k) {
    const Block bytes = Block::Load(p + 16 * k);
    const Block lasts = Block::Load(p + last_at + 16 * k);
    const unsigned shift = 16 * k;
    masks.quotes |= uint64_t{bytes.Equal('"').Mask()} << shift;
    masks.backslashes |= uint64_t{bytes.Equal('\\').Mask()} << shift;
    const unsigned starts = (bytes.Equal(first.one) | bytes.Equal(first.other)).Mask() &
                            (lasts.Equal(last.one) | lasts.Equal(last.other)).Mask();
    masks.starts |= uint64_t{starts} << shift;
  }
  return masks;
}

// Bit i set when an odd number of bits 0 to i are: inside a string, counting
// its opening quote, once the quotes are the unescaped ones.
uint64_t PrefixXor(uint64_t bits) noexcept {
  for (unsigned shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
  return bits;
}

// The bytes the block's backslashes escape; escape_pending carries a
// backslash in the block's last byte over to the next block's first.
// Backslashes are rare, so a loop over them costs less than the carries of a
// branch-free form.
uint64_t EscapedBytes(uint64_t backslashes, bool& escape_pending) noexcept {
  uint64_t escaped = escape_pending ? 1 : 0;
  escape_pending = false;
  for (; backslashes != 0; backslashes &= backslashes - 1) {
    const int at = std::countr_zero(backslashes);
    if (((escaped >> at) & 1) != 0) continue;
    if (at == 63) {
      escape_pending = true;
    } else {
      escaped |= uint64_t{2} << at;
    }
  }
  return escaped;
}

// Whether the escape with this letter may write a byte a needle holds.
bool MayWriteNeedle(char escape_letter) noexcept {
  return escape_letter == 'u' || escape_letter == '/';
}

std::size_t HighestBit(uint64_t bits) noexcept {
  return static_cast<std::size_t>(63 - std::countl_zero(bits));
}

}  // namespace

bool IndexedFind::Findable(std::string_view needle) noexcept {
  return !needle.empty() && std::none_of(needle.begin(), needle.end(), [](char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
}

IndexedFind::IndexedFind(std::string_view text, std::string_view needle, bool ignore_ascii_case)
    : text_(text), needle_(needle), ignore_ascii_case_(ignore_ascii_case) {
  if (ignore_ascii_case_)
    std::transform(needle_.begin(), needle_.end(), needle_.begin(), AsciiLower);
}

bool IndexedFind::Scan(std::size_t bytes, std::vector<FoundString>& found) {
  const std::size_t end = text_.size() - pos_ <= bytes ? text_.size() : pos_ + bytes;
  // What one block reads past its start: its own bytes and the needle's last.
  const std::size_t reach = kBlockBytes + needle_.size() - 1;
  while (pos_ < end) {
    if (text_.size() - pos_ >= reach) {
      ScanBlock(text_.data() + pos_, found);
      continue;
    }
    // The last blocks read a copy padded with NUL, which neither a string nor
    // the needle holds.
    if (tail_.empty()) {
      tail_start_ = pos_;
      tail_.assign(text_.substr(pos_));
      tail_.resize(tail_.size() + reach, '\0');
    }
    ScanBlock(tail_.data() + (pos_ - tail_start_), found);
  }
  // A string whose closing quote lies beyond the scan is followed there.
  if (key_pending_) {
    found.back().key = KeyFollows(detail::StringEnd(text_, found.back().offset) - 1);
    key_pending_ = false;
  }
  pos_ = std::min(pos_, text_.size());
  if (Done()) std::string().swap(tail_);
  return Done();
}

void IndexedFind::ScanBlock(const char* p, std::vector<FoundString>& found) {
  const char first = needle_.front();
  const char last = needle_.back();
  const auto form = [this](char c) {
    return NeedleByte{c, ignore_ascii_case_ ? AsciiUpper(c) : c};
  };
  const BlockMasks masks = MasksOf(p, form(first), form(last), needle_.size() - 1);
  const uint64_t escaped = masks.backslashes != 0 || escape_pending_
                               ? EscapedBytes(masks.backslashes, escape_pending_)
                               : 0;
  const uint64_t quotes = masks.quotes & ~escaped;
  const uint64_t inside = PrefixXor(quotes) ^ (in_string_ ? ~uint64_t{0} : 0);
  in_string_ = (inside >> 63) != 0;
  const uint64_t opening = quotes & inside;
  const uint64_t closing = quotes & ~inside;
  // The string found last closes at the first closing quote after it.
  if (key_pending_ && closing != 0) {
    found.back().key = KeyFollows(pos_ + static_cast<std::size_t>(std::countr_zero(closing)));
    key_pending_ = false;
  }
  // A string decides at the first of: the needle as written (not begun by an
  // escape's letter), which the string read holds as well; or an escape
  // that may write one of the needle's bytes (\u or \/), after which only a
  // read of the string can tell. Every other escape writes a quote, a
  // backslash or a control code, which no needle holds.
  const uint64_t escapes = masks.backslashes & ~escaped;
  for (uint64_t events = ((masks.starts & ~escaped) | escapes) & inside; events != 0;
       events &= events - 1) {
    const int at = std::countr_zero(events);
    const uint64_t opening_so_far = opening & (~uint64_t{0} >> (63 - at));
    const std::size_t quote = opening_so_far != 0 ? pos_ + HighestBit(opening_so_far) : open_quote_;
    if (quote == decided_) continue;
    const bool escape = ((escapes >> at) & 1) != 0;
    if (escape ? !MayWriteNeedle(text_[pos_ + static_cast<std::size_t>(at) + 1])
               : !HoldsNeedleAt(p + at)) {
      continue;
    }
    decided_ = quote;
    found.push_back({quote, false, escape});
    if (const uint64_t closing_after = closing & (~uint64_t{1} << at); closing_after != 0) {
      found.back().key =
          KeyFollows(pos_ + static_cast<std::size_t>(std::countr_zero(closing_after)));
    } else {
      key_pending_ = true;
    }
  }
  if (opening != 0) open_quote_ = pos_ + HighestBit(opening);
  pos_ += kBlockBytes;
}

bool IndexedFind::HoldsNeedleAt(const char* p) const noexcept {
  if (!ignore_ascii_case_) return std::memcmp(p, needle_.data(), needle_.size()) == 0;
  for (std::size_t k = 0; k < needle_.size(); ++k) {
    if (AsciiLower(p[k]) != needle_[k]) return false;
  }
  return true;
}

bool IndexedFind::KeyFollows(std::size_t closing_quote) const noexcept {
  const std::size_t after = detail::SkipStrictBlanks(text_, closing_quote + 1);
  return after < text_.size() && text_[after] == ':';
}

}  // namespace ujson
