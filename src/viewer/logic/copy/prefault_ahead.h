// Maps a fresh buffer's pages on a thread of its own, ahead of a writer that
// fills the buffer from its start, so that the cost of fresh memory (a third
// of a large copy's) is paid beside the writing rather than in it. Each page
// is mapped by writing a byte to it: a system call that maps many at once
// would hold the process's memory map, and the window's own allocations
// would wait for it.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace vantory {

class PrefaultAhead {
 public:
  PrefaultAhead() = default;
  PrefaultAhead(const PrefaultAhead&) = delete;
  PrefaultAhead& operator=(const PrefaultAhead&) = delete;
  ~PrefaultAhead() { Stop(); }

  // Maps the pages of [bytes + from, bytes + size) front to back, leaving
  // the first stretch after from to the writer, which starts there.
  void Start(char* bytes, std::size_t from, std::size_t size);
  // Call before the writer writes below end (an offset from bytes): when the
  // thread is not that far yet, it stops, and the writer maps the rest.
  void Reach(std::size_t end) noexcept {
    if (end > mapped_.load(std::memory_order_acquire)) Stop();
  }
  // Returns once the thread has left the buffer: call before it moves or goes.
  void Stop() noexcept;

 private:
  // Pages below are mapped, or the writer's; all of them while none runs.
  std::atomic<std::size_t> mapped_{~std::size_t{0}};
  std::atomic<bool> stopping_{false};
  std::jthread mapper_;
};

}  // namespace vantory
