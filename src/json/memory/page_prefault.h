// Faulting in fresh memory ahead of writing it.
#pragma once

#include <cstddef>

namespace ujson::detail {

// Asks the kernel to map the whole pages inside [bytes, bytes + size) for
// writing in one call, instead of one page fault per page as they are first
// written; on a virtual machine each fault is costly. Only worth it for large
// blocks; a hint that does nothing where unsupported.
void PrefaultForWriting(void* bytes, std::size_t size) noexcept;

}  // namespace ujson::detail
