// Maps a fresh buffer's pages ahead of its writer.
#include "copy/prefault_ahead.h"

#include <platform/memory.h>

#include <algorithm>

namespace vantory {
namespace {

// What the writer maps itself while the thread starts, and how far the thread
// goes before the writer may use what it mapped.
constexpr std::size_t kLeadBytes = std::size_t{2} << 20;
constexpr std::size_t kStretchBytes = std::size_t{1} << 20;

}  // namespace

void PrefaultAhead::Start(char* bytes, std::size_t from, std::size_t size) {
  Stop();
  const std::size_t first = std::min(size, from + kLeadBytes);
  mapped_.store(first, std::memory_order_relaxed);
  stopping_.store(false, std::memory_order_relaxed);
  mapper_ = std::jthread([this, bytes, first, size] {
    const std::size_t page = platform::PageSize();
    for (std::size_t at = first; at < size; at += kStretchBytes) {
      if (stopping_.load(std::memory_order_relaxed)) return;
      const std::size_t end = std::min(size, at + kStretchBytes);
      // The writer is below mapped_, so these pages are still this thread's.
      for (std::size_t byte = at; byte < end; byte += page) {
        static_cast<volatile char*>(bytes)[byte] = 0;
      }
      mapped_.store(end, std::memory_order_release);
    }
  });
}

void PrefaultAhead::Stop() noexcept {
  if (!mapper_.joinable()) return;
  stopping_.store(true, std::memory_order_relaxed);
  mapper_.join();
  // Everything is the writer's now.
  mapped_.store(~std::size_t{0}, std::memory_order_relaxed);
}

}  // namespace vantory
