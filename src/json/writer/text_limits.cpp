// The writers' output limit.
#include <ujson/text_limits.h>

#include <platform/memory.h>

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
    const std::size_t memory = platform::PhysicalMemoryBytes();
    if (memory == 0) return std::numeric_limits<std::size_t>::max() / 2;
    const std::size_t page = platform::PageSize();
    return memory / page / 2 * page;
  }();
  return size;
}

std::size_t MaxTextSize() noexcept { return Limit().load(std::memory_order_relaxed); }

void SetMaxTextSize(std::size_t size) noexcept { Limit().store(size, std::memory_order_relaxed); }

}  // namespace ujson
