// Maps a fresh buffer's pages on a thread of its own while the buffer is
// written from its start, so that the cost of fresh memory (a third of a
// large copy's) is paid beside the writing rather than before or during it.
#pragma once

#include <cstddef>
#include <thread>

namespace vantory {

class PrefaultAhead {
 public:
  PrefaultAhead() = default;
  PrefaultAhead(const PrefaultAhead&) = delete;
  PrefaultAhead& operator=(const PrefaultAhead&) = delete;
  ~PrefaultAhead() { Stop(); }

  // Maps [bytes, bytes + size) front to back; a run still going stops first.
  void Start(char* bytes, std::size_t size);
  // Returns once the thread has left the buffer: call before it moves or goes.
  void Stop() noexcept;

 private:
  std::jthread mapper_;
};

}  // namespace vantory
