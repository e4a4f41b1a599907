// The second thread of a parallel index build: chooses where the later part
// of a text may start, scans it from there, and hands it to the main scan.
//
// In strict text a line break never stands inside a string, so a scan may
// start after one knowing it is between tokens. What it cannot know is the
// container it is in: it assumes one from the bytes around the break (an
// array's item after a comma, an object's member when a key and colon follow,
// a top-level value after a complete one), and the main scan takes the part
// only if it reaches that byte in exactly that state. Otherwise the part is
// dropped and the main scan goes on alone, so the result never depends on it.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>
#include <thread>

#include <ujson/json_index.h>
#include "index/structural_scan.h"

namespace ujson::detail {

struct PartPlan {
  std::size_t start;
  PartStart assumed;
};

// Where a part may start: after a line break at or past the middle of the
// text; nothing when none is near or the bytes around it allow no guess.
std::optional<PartPlan> PlanPart(std::string_view text);

class PartWorker {
 public:
  PartWorker(std::string_view text, const JsonIndexOptions& options, PartPlan plan);
  // Abandons the part if it is still being scanned, and waits for the thread.
  ~PartWorker();
  PartWorker(const PartWorker&) = delete;
  PartWorker& operator=(const PartWorker&) = delete;

  std::size_t Start() const noexcept { return plan_.start; }
  PartStart Assumed() const noexcept { return plan_.assumed; }
  // The part, once scanned (waits for it).
  const ScannedPart& Wait();
  // Stops the scan of a part that will not be taken.
  void Abandon() noexcept { abandon_.store(true, std::memory_order_relaxed); }

 private:
  PartPlan plan_;
  std::atomic<bool> abandon_{false};
  ScannedPart part_;
  std::thread thread_;
};

}  // namespace ujson::detail
