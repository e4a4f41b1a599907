// Maps a fresh buffer's pages ahead of its writer.
#include "copy/prefault_ahead.h"

#include <platform/memory.h>

#include <algorithm>
#include <stop_token>

namespace vantory {
namespace {

// Small enough that Stop waits little, large enough that the calls cost
// nothing beside the mapping.
constexpr std::size_t kStretchBytes = std::size_t{4} << 20;

}  // namespace

void PrefaultAhead::Start(char* bytes, std::size_t size) {
  Stop();
  mapper_ = std::jthread([bytes, size](const std::stop_token& stop) {
    for (std::size_t at = 0; at < size && !stop.stop_requested(); at += kStretchBytes) {
      platform::PrefaultForWriting(bytes + at, std::min(kStretchBytes, size - at));
    }
  });
}

void PrefaultAhead::Stop() noexcept {
  if (!mapper_.joinable()) return;
  mapper_.request_stop();
  mapper_.join();
}

}  // namespace vantory
