// Keeps a growth series from running for hours when its time is not linear.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vantory_bench {

class GrowthGuard {
 public:
  // Seconds one pass over `size` elements is expected to take, extrapolated
  // from the largest sizes of the series measured so far; nothing before the
  // series' first measurement.
  std::optional<double> PredictSeconds(const std::string& series, int64_t size) const;
  void Record(const std::string& series, int64_t size, double seconds_per_pass);

 private:
  std::map<std::string, std::map<int64_t, double>> seconds_by_size_;
};

// One guard for the whole run.
GrowthGuard& TheGrowthGuard();

}  // namespace vantory_bench
