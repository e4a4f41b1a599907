// The writers' output limit.
#include <ujson/text_limits.h>

#include <unistd.h>

#include <atomic>
#include <limits>

namespace ujson {
namespace {

std::atomic<std::size_t>& Limit() noexcept {
  static std::atomic<std::size_t> limit{DefaultMaxTextSize()};
  return limit;
}

}  // namespace

std::size_t DefaultMaxTextSize() noexcept {
  static const std::size_t size = [] {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return std::numeric_limits<std::size_t>::max() / 2;
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(page_size);
  }();
  return size;
}

std::size_t MaxTextSize() noexcept { return Limit().load(std::memory_order_relaxed); }

void SetMaxTextSize(std::size_t size) noexcept { Limit().store(size, std::memory_order_relaxed); }

}  // namespace ujson
