// The byte-scanning kernels of the reader, written once against a sixteen-
// byte block (see block16.h) and instantiated for the active backend. Each
// reads exactly the 16 bytes at p: callers make sure they are there.
#pragma once

#include "scan/block16.h"

namespace ujson::detail::scan {

// Bit i set when byte i of the 16 at p may end a quoted string's plain run:
// either quote, a backslash, a line break or NUL. Constants only: a quote
// passed in and broadcast afresh for every string costs more than a short
// string's scan.
template <typename Block>
[[gnu::always_inline]] inline unsigned StringStopMaskOf(const char* p) noexcept {
  const Block bytes = Block::Load(p);
  return (bytes.Equal('"') | bytes.Equal('\'') | bytes.Equal('\\') | bytes.Equal('\n') |
          bytes.Equal('\r') | bytes.Equal('\0'))
      .Mask();
}

// Bit i set when byte i of the 16 at p may end a strict JSON string's plain
// run: the double quote, a backslash, or a control code (0 to 31), which
// strict text never holds raw.
template <typename Block>
[[gnu::always_inline]] inline unsigned StrictStringStopMaskOf(const char* p) noexcept {
  const Block bytes = Block::Load(p);
  return (bytes.Equal('"') | bytes.Equal('\\') | bytes.InRange(0, 31)).Mask();
}

// Bit i set when byte i of the 16 at p is a decimal digit.
template <typename Block>
[[gnu::always_inline]] inline unsigned DigitMaskOf(const char* p) noexcept {
  return Block::Load(p).InRange('0', '9').Mask();
}

// Bit i set when byte i of the 16 at p is a blank: codes 1 to 32.
template <typename Block>
[[gnu::always_inline]] inline unsigned BlankMaskOf(const char* p) noexcept {
  return Block::Load(p).InRange(1, 32).Mask();
}

[[gnu::always_inline]] inline unsigned StringStopMask(const char* p) noexcept {
  return StringStopMaskOf<active::Block16>(p);
}

[[gnu::always_inline]] inline unsigned StrictStringStopMask(const char* p) noexcept {
  return StrictStringStopMaskOf<active::Block16>(p);
}

[[gnu::always_inline]] inline unsigned DigitMask(const char* p) noexcept {
  return DigitMaskOf<active::Block16>(p);
}

[[gnu::always_inline]] inline unsigned BlankMask(const char* p) noexcept {
  return BlankMaskOf<active::Block16>(p);
}

}  // namespace ujson::detail::scan
