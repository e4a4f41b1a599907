// Where a quoted string's plain run may end, sixteen bytes at a time: shared
// by the general string reader and the parser's quick path for short ones.
#pragma once

#include <bit>

#include "scan/kernels.h"

namespace ujson::detail {

// The closing quote of a double-quoted string that starts at start and holds
// only plain characters up to a quote within its first 16 bytes; nullptr for
// any other string, and where fewer than 16 bytes are left before end. Keys
// and most values are that short.
inline const char* FindShortStringEnd(const char* start, const char* end) noexcept {
  if (end - start < 16) return nullptr;
  const unsigned stop = scan::StringStopMask(start);
  if (stop == 0) return nullptr;
  const char* const close = start + std::countr_zero(stop);
  return *close == '"' ? close : nullptr;
}

}  // namespace ujson::detail
