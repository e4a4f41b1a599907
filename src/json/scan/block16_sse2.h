// The SSE2 backend of the sixteen-byte block: one instruction per operation.
#pragma once

#include <cstdint>

#include <emmintrin.h>

namespace ujson::detail::scan::sse2 {

// One flag per byte of a block: all bits of the byte set or clear.
class Lanes {
 public:
  explicit Lanes(__m128i flags) noexcept : flags_(flags) {}
  Lanes operator|(Lanes other) const noexcept { return Lanes(_mm_or_si128(flags_, other.flags_)); }
  // Bit i set when lane i is.
  unsigned Mask() const noexcept { return static_cast<unsigned>(_mm_movemask_epi8(flags_)); }

 private:
  __m128i flags_;
};

class Block16 {
 public:
  static Block16 Load(const char* p) noexcept {
    return Block16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  Lanes Equal(char c) const noexcept { return Lanes(_mm_cmpeq_epi8(bytes_, _mm_set1_epi8(c))); }
  // Bytes from low up to high, both included, as unsigned codes: byte - low
  // below the width, compared signed with both sides moved down by 128 (SSE2
  // has no unsigned comparison).
  Lanes InRange(uint8_t low, uint8_t high) const noexcept {
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i moved =
        _mm_xor_si128(_mm_sub_epi8(bytes_, _mm_set1_epi8(static_cast<char>(low))), bias);
    const auto limit = static_cast<char>(static_cast<uint8_t>(high - low + 1) ^ 0x80);
    return Lanes(_mm_cmplt_epi8(moved, _mm_set1_epi8(limit)));
  }

 private:
  explicit Block16(__m128i bytes) noexcept : bytes_(bytes) {}

  __m128i bytes_;
};

}  // namespace ujson::detail::scan::sse2
