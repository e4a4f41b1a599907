// Faulting in fresh memory ahead of writing it.
#include "memory/page_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace ujson::detail {

void PrefaultForWriting(void* bytes, std::size_t size) noexcept {
#ifdef MADV_POPULATE_WRITE
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(bytes);
  const std::uintptr_t first = (start + page - 1) & ~(page - 1);
  const std::uintptr_t last = (start + size) & ~(page - 1);
  if (last <= first) return;
  // Pages already mapped are left as they are; an older kernel answers EINVAL.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)bytes;
  (void)size;
#endif
}

}  // namespace ujson::detail
