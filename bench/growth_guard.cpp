// Extrapolates a series' cost with the exponent its last two sizes showed.
#include "growth_guard.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vantory_bench {

std::optional<double> GrowthGuard::PredictSeconds(const std::string& series, int64_t size) const {
  const auto found = seconds_by_size_.find(series);
  if (found == seconds_by_size_.end()) return std::nullopt;
  const auto& measured = found->second;
  // lower_bound finds the first recorded size not below the requested one; stepping back gives the
  // largest recorded size below it. When there is none, there is nothing to extrapolate from.
  auto largest = measured.lower_bound(size);
  if (largest == measured.begin()) return std::nullopt;
  --largest;
  double exponent = 1.0;
  // The second-largest smaller size, or end() when only one size has been recorded.
  const auto previous = largest == measured.begin() ? measured.end() : std::prev(largest);
  if (previous != measured.end() && previous->second > 0.0 && largest->second > 0.0) {
    // The exponent is the slope of log time against log size, with a floor of 1. For example, 0.01
    // s at 10,000 and 0.2 s at 100,000 give log 20 / log 10 ≈ 1.30, so 1,000,000 is predicted at
    // 0.2 × 10^1.30 ≈ 4 s. With a single recorded size, or a zero time, the guard assumes linear
    // growth.
    exponent = std::log(largest->second / previous->second) /
               std::log(static_cast<double>(largest->first) / static_cast<double>(previous->first));
    exponent = std::max(exponent, 1.0);
  }
  return largest->second *
         std::pow(static_cast<double>(size) / static_cast<double>(largest->first), exponent);
}

void GrowthGuard::Record(const std::string& series, int64_t size, double seconds_per_pass) {
  // Recording the same size again overwrites the earlier time.
  seconds_by_size_[series][size] = seconds_per_pass;
}

GrowthGuard& TheGrowthGuard() {
  // A function-local static, so every series in the process shares this one record.
  static GrowthGuard guard;
  return guard;
}

}  // namespace vantory_bench
