// Bytes the C heap holds right now, for measuring how much a document keeps.
#pragma once

#include <cstddef>

namespace vantory_bench {

// glibc's in-use bytes: small chunks plus mmap-ed blocks (mallinfo2 uordblks + hblkhd).
std::size_t HeapBytesInUse();

}  // namespace vantory_bench
