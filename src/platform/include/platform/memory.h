// The machine's memory: page size, physical size, and pre-faulting.
#pragma once

#include <cstddef>

namespace platform {

std::size_t PageSize() noexcept;
// The physical memory of the machine in bytes; 0 when the system does not say.
std::size_t PhysicalMemoryBytes() noexcept;

// Asks the system to map the whole pages inside [bytes, bytes + size) for
// writing in one call, instead of one page fault per page as they are first
// written; on a virtual machine each fault is costly. Only worth it for large
// blocks; a hint that does nothing where unsupported.
void PrefaultForWriting(void* bytes, std::size_t size) noexcept;

}  // namespace platform
