// Where a quoted string's plain run may end, sixteen bytes at a time: shared
// by the general string reader and the parser's quick path for short ones.
#pragma once

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ujson::detail {

#ifdef __SSE2__
// Bit i set when byte i of the 16 at p may end a quoted string's plain run:
// either quote, a backslash, a line break or NUL. Constants only: a quote
// broadcast afresh for every string costs more than a short string's scan.
inline unsigned StringStopMask(const char* p) noexcept {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto equal = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  const __m128i quotes = _mm_or_si128(equal('"'), equal('\''));
  const __m128i breaks = _mm_or_si128(_mm_or_si128(equal('\n'), equal('\r')), equal('\0'));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quotes, breaks), equal('\\'))));
}
#endif

// The closing quote of a double-quoted string that starts at start and holds
// only plain characters up to a quote within its first 16 bytes; nullptr for
// any other string, and where fewer than 16 bytes are left before end. Keys
// and most values are that short.
inline const char* FindShortStringEnd(const char* start, const char* end) noexcept {
#ifdef __SSE2__
  if (end - start < 16) return nullptr;
  const unsigned stop = StringStopMask(start);
  if (stop == 0) return nullptr;
  const char* const close = start + std::countr_zero(stop);
  return *close == '"' ? close : nullptr;
#else
  (void)start;
  (void)end;
  return nullptr;
#endif
}

}  // namespace ujson::detail
