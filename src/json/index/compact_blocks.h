// Finds, sixteen bytes at a time, how far strict text is already in the
// compact writer's form, so that the indexed writer can copy it without
// looking at each token.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/block16.h"

namespace ujson::detail {

// Where the clean blocks from a token boundary end.
struct CleanBlocks {
  // The last token boundary (outside strings, after a bracket, brace, comma
  // or colon) within them: the caller goes on token by token from here.
  std::size_t boundary;
  // One past the first block that is not clean: no use looking again before.
  std::size_t retry_at;
};

// From pos, a token boundary outside strings in text (pos > 0), blocks of 16
// bytes before end in which the compact writer would change nothing: no
// blank outside strings, no escape, no number with a point, an exponent, a
// "-0" or more than 19 digits, no "</", and in UTF-8 (utf8) no byte that may
// start a surrogate half. A block with an escape is never clean: its quotes
// could not be told from escaped ones.
template <typename Block = scan::active::Block16>
CleanBlocks FindCleanBlocks(std::string_view text, std::size_t pos, std::size_t end,
                            bool utf8) noexcept {
  constexpr std::size_t kBlock = 16;
  constexpr int kBlockDigits = 16;
  constexpr int kLongestKeptDigits = 19;
  const char* const base = text.data();
  std::size_t boundary = pos;
  bool in_string = false;
  int digits_before = 0;  // digits that ended the last block
  for (std::size_t p = pos; end - p >= kBlock; p += kBlock) {
    const Block block = Block::Load(base + p);
    const Block before = Block::Load(base + p - 1);  // each lane's byte before
    const unsigned quotes = block.Equal('"').Mask();
    if (block.Equal('\\').Mask() != 0) return {boundary, p + kBlock};
    // Bit i set from an opening quote up to the byte before its closing one.
    unsigned inside = quotes;
    inside ^= inside << 1;
    inside ^= inside << 2;
    inside ^= inside << 4;
    inside ^= inside << 8;
    if (in_string) inside = ~inside;
    inside &= 0xFFFF;
    const unsigned outside = ~(inside | quotes) & 0xFFFF;
    const unsigned digits = block.InRange('0', '9').Mask();
    const unsigned changed_outside =
        (block.InRange(0, ' ') | block.Equal('.')).Mask() |
        ((block.Equal('e') | block.Equal('E')).Mask() & before.InRange('0', '9').Mask()) |
        (block.Equal('0').Mask() & before.Equal('-').Mask());
    unsigned changed_anywhere = block.Equal('/').Mask() & before.Equal('<').Mask();
    if (utf8) changed_anywhere |= block.Equal(static_cast<char>(0xED)).Mask();
    const int leading_digits = std::countr_one(digits);
    if ((changed_outside & outside) != 0 || changed_anywhere != 0 ||
        leading_digits == kBlockDigits || digits_before + leading_digits > kLongestKeptDigits) {
      return {boundary, p + kBlock};
    }
    const unsigned structural = (block.Equal(',') | block.Equal(':') | block.Equal('[') |
                                 block.Equal(']') | block.Equal('{') | block.Equal('}'))
                                    .Mask() &
                                outside;
    if (structural != 0) boundary = p + static_cast<std::size_t>(std::bit_width(structural));
    digits_before = std::countl_one(static_cast<uint16_t>(digits));
    in_string = (inside >> (kBlock - 1)) & 1;
  }
  return {boundary, end};
}

}  // namespace ujson::detail
