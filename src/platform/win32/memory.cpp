// Memory facts on Windows.
#include "platform/memory.h"

#include <windows.h>

namespace platform {

std::size_t PageSize() noexcept {
  static const std::size_t page = [] {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return static_cast<std::size_t>(info.dwPageSize);
  }();
  return page;
}

std::size_t PhysicalMemoryBytes() noexcept {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<std::size_t>(status.ullTotalPhys);
}

// Windows has no call that maps fresh private pages ahead of their first write.
void PrefaultForWriting(void* /*bytes*/, std::size_t /*size*/) noexcept {}

}  // namespace platform
