// Quoting of JSON strings.
#include "writer/text_quote.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <ujson/code_page.h>

namespace ujson {
namespace {

// The first byte of a surrogate half's 3-byte form: ED A0..BF 80..BF.
constexpr unsigned char kSurrogateLead = 0xED;

// Bytes that end a run of bytes copied unchanged.
constexpr std::array<uint8_t, 256> kRunStops = [] {
  std::array<uint8_t, 256> stops{};
  for (std::size_t c = 0; c < 32; ++c) stops[c] = 1;
  stops['"'] = 1;
  stops['\\'] = 1;
  stops['/'] = 1;
  stops[kSurrogateLead] = 1;
  return stops;
}();

constexpr std::size_t kLongestEscape = 6;  // \u00XX, \uD800
constexpr std::size_t kWordBytes = sizeof(uint64_t);

uint64_t LoadWord(const char* p) noexcept {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

static_assert(std::endian::native == std::endian::little, "StopBytes reads bytes low first");

constexpr uint64_t kOnes = ~uint64_t{0} / 255;
constexpr uint64_t kHighBits = kOnes * 0x80;

// High bit set in each byte below n (n <= 128); exact up to the first one.
constexpr uint64_t BytesBelow(uint64_t word, uint8_t n) noexcept {
  return (word - kOnes * n) & ~word & kHighBits;
}
constexpr uint64_t BytesEqual(uint64_t word, uint8_t c) noexcept {
  return BytesBelow(word ^ (kOnes * c), 1);
}

// A word's bytes that end a run of ordinary bytes (the lowest flag is exact;
// bytes are taken in little-endian order).
constexpr uint64_t StopBytes(uint64_t word) noexcept {
  return BytesBelow(word, 32) | BytesEqual(word, '"') | BytesEqual(word, '\\') |
         BytesEqual(word, '/') | BytesEqual(word, kSurrogateLead);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The code of a surrogate half kept in its 3-byte form at p, or 0.
unsigned SurrogateAt(const char* p, const char* end) noexcept {
  if (end - p < 3 || static_cast<unsigned char>(p[0]) != kSurrogateLead) return 0;
  const auto second = static_cast<unsigned char>(p[1]);
  const auto third = static_cast<unsigned char>(p[2]);
  if ((second & 0xE0) != 0xA0 || (third & 0xC0) != 0x80) return 0;
  return 0xD000u | (second & 0x3Fu) << 6 | (third & 0x3Fu);
}

// The escape of a surrogate half at p, unless it is a low half right after a
// high one (raw bytes the reader kept): two escapes would read back as one
// character, so that half stays raw.
bool EscapesSurrogateAt(const char* begin, const char* p, unsigned surrogate) noexcept {
  if (surrogate == 0) return false;
  if (surrogate < 0xDC00 || p - begin < 3) return true;
  const unsigned before = SurrogateAt(p - 3, p);
  return before == 0 || before >= 0xDC00;
}

void PutUnicodeEscape(TextBuffer& out, unsigned code) noexcept {
  out.PutUnchecked("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) out.PutUnchecked(kHexDigits[(code >> shift) & 0xF]);
}

void PutEscape(TextBuffer& out, unsigned char c) noexcept {
  switch (c) {
    case '"':
      out.PutUnchecked("\\\"");
      return;
    case '\\':
      out.PutUnchecked("\\\\");
      return;
    case '/':
      out.PutUnchecked("\\/");
      return;
    case '\b':
      out.PutUnchecked("\\b");
      return;
    case '\t':
      out.PutUnchecked("\\t");
      return;
    case '\n':
      out.PutUnchecked("\\n");
      return;
    case '\f':
      out.PutUnchecked("\\f");
      return;
    case '\r':
      out.PutUnchecked("\\r");
      return;
    default:
      PutUnicodeEscape(out, c);
  }
}

}  // namespace

void AppendQuoted(TextBuffer& out, std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // Room for the text, both quotation marks and one word of over-store; each
  // escape below reserves its own extra bytes, so the rest always fits.
  out.Reserve(text.size() + 2 + kWordBytes);
  out.PutUnchecked('"');
  const char* p = begin;
  while (p != end) {
    // Copy a word at a time, unconditionally, and keep only the bytes before
    // the first one that may need an escape.
    if (end - p >= static_cast<std::ptrdiff_t>(kWordBytes)) {
      const uint64_t word = LoadWord(p);
      std::memcpy(out.Cursor(), &word, kWordBytes);
      const uint64_t stops = StopBytes(word);
      if (stops == 0) {
        out.Advance(kWordBytes);
        p += kWordBytes;
        continue;
      }
      const auto ordinary = static_cast<std::size_t>(std::countr_zero(stops) / 8);
      out.Advance(ordinary);
      p += ordinary;
    }
    const auto c = static_cast<unsigned char>(*p);
    if (c == kSurrogateLead) {
      // Only UTF-8 text keeps surrogate halves; in Windows-1252 ED is a letter.
      const unsigned surrogate = ActiveCodePage() == CodePage::kUtf8 ? SurrogateAt(p, end) : 0;
      if (EscapesSurrogateAt(begin, p, surrogate)) {
        out.Reserve(kLongestEscape + kWordBytes + static_cast<std::size_t>(end - p));
        PutUnicodeEscape(out, surrogate);
        p += 3;
        continue;
      }
      out.PutUnchecked(static_cast<char>(c));
    } else if (!kRunStops[c] || (c == '/' && (p == begin || p[-1] != '<'))) {
      out.PutUnchecked(static_cast<char>(c));
    } else {
      out.Reserve(kLongestEscape + kWordBytes + static_cast<std::size_t>(end - p));
      PutEscape(out, c);
    }
    ++p;
  }
  out.PutUnchecked('"');
}

}  // namespace ujson
