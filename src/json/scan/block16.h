// The sixteen-byte block that the scanning kernels are written against, and
// the backend this build uses for it: SSE2 where the target has it and the
// build allows it (VANTORY_SIMD), the portable scalar one otherwise. Both
// backends offer the same operations:
//   Block16::Load(p)         the 16 bytes at p, any alignment
//   block.Equal(c)           lanes of the bytes equal to c
//   block.InRange(lo, hi)    lanes of the bytes from lo to hi, as unsigned codes
//                            (hi - lo below 255)
//   lanes | lanes            either set
//   lanes.Mask()             bit i set when lane i is
#pragma once

#include "scan/block16_scalar.h"

#if defined(__SSE2__) && !defined(VANTORY_SCALAR_ONLY)
#include "scan/block16_sse2.h"
#define VANTORY_SCAN_SSE2 1
#endif

namespace ujson::detail::scan {

#ifdef VANTORY_SCAN_SSE2
namespace active = sse2;
#else
namespace active = scalar;
#endif

}  // namespace ujson::detail::scan
