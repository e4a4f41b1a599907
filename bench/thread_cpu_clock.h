// CPU time of the calling thread, for benchmarks that time only part of an iteration.
#pragma once

#include <time.h>

namespace vantory_bench {

// Other processes share this machine, so the time this thread ran is steadier
// than wall-clock time.
inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace vantory_bench
