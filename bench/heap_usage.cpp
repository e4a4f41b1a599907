// Heap accounting through glibc's mallinfo2.
#include "heap_usage.h"

#include <malloc.h>

namespace vantory_bench {

std::size_t HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace vantory_bench
