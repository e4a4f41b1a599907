// Files mapped with mmap, guarded against being cut while mapped.
#include "platform/file_mapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/memory.h"

namespace platform {
namespace {

// A file cut short while mapped raises SIGBUS on a page past its new end. The
// mappings that may meet it are listed here, so that the handler can put a
// page of zeros there instead and let the parse fail on the NUL bytes.
struct GuardSlot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> hit{false};
};
constexpr int kGuardSlots = 16;
GuardSlot g_guard_slots[kGuardSlots];
struct sigaction g_previous_bus_action {};
std::uintptr_t g_page_size = 4096;

void OnBusError(int /*signal*/, siginfo_t* info, void* /*context*/) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardSlot& slot : g_guard_slots) {
    if (address < slot.begin.load() || address >= slot.end.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(g_page_size - 1));
    if (::mmap(page, g_page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      slot.hit.store(true);
      return;
    }
  }
  // Not one of ours: the fault repeats under the handler there was before.
  ::sigaction(SIGBUS, &g_previous_bus_action, nullptr);
}

void InstallBusGuard() {
  static const bool installed = [] {
    g_page_size = static_cast<std::uintptr_t>(PageSize());
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &g_previous_bus_action) == 0;
  }();
  (void)installed;
}

// A free slot for the range, or -1 when all are taken (the range goes unguarded).
int GuardRange(const void* begin, std::size_t size) {
  InstallBusGuard();
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  for (int i = 0; i < kGuardSlots; ++i) {
    std::uintptr_t free = 0;
    if (g_guard_slots[i].begin.compare_exchange_strong(free, start)) {
      g_guard_slots[i].hit.store(false);
      g_guard_slots[i].end.store(start + size);
      return i;
    }
  }
  return -1;
}

void ReleaseGuard(int slot) noexcept {
  if (slot < 0) return;
  g_guard_slots[slot].end.store(0);
  g_guard_slots[slot].begin.store(0);
}

class PosixFileMapping final : public FileMapping {
 public:
  PosixFileMapping(void* mapping, std::size_t size, int fd)
      : mapping_(mapping), size_(size), fd_(fd), guard_slot_(GuardRange(mapping, size)) {}

  ~PosixFileMapping() override {
    ::munmap(mapping_, size_);
    // Kept until after the unmapping: a fault on its pages is still ours.
    ReleaseGuard(guard_slot_);
    if (fd_ >= 0) ::close(fd_);
  }

  std::string_view Bytes() const noexcept override {
    return {static_cast<const char*>(mapping_), size_};
  }

  void Release(std::size_t offset, std::size_t size) noexcept override {
    const std::size_t page = PageSize();
    const std::size_t first = (offset + page - 1) / page * page;
    const std::size_t last = std::min(offset + size, size_) / page * page;
    if (last <= first) return;
    ::madvise(static_cast<char*>(mapping_) + first, last - first, MADV_DONTNEED);
  }

  bool Shrunk() const noexcept override {
    if (guard_slot_ >= 0 && g_guard_slots[guard_slot_].hit.load()) return true;
    struct stat info {};
    return fd_ >= 0 && ::fstat(fd_, &info) == 0 && static_cast<std::size_t>(info.st_size) < size_;
  }

 private:
  void* mapping_;
  std::size_t size_;
  int fd_;  // open while mapped, to see whether the file was cut
  int guard_slot_;
};

}  // namespace

std::unique_ptr<FileMapping> FileMapping::Map(const File& file, std::size_t size,
                                              SystemError& error) {
  const int fd = static_cast<int>(file.NativeHandle());
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapping == MAP_FAILED) {
    error = ErrorFromErrno(errno);
    return nullptr;
  }
  ::madvise(mapping, size, MADV_SEQUENTIAL);
  return std::make_unique<PosixFileMapping>(mapping, size, ::dup(fd));
}

}  // namespace platform
