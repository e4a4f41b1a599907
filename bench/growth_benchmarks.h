// Growth benchmarks: time per element of the JSON library from 10^4 to 10^6 elements.
#pragma once

namespace vantory_bench {

void RegisterGrowthBenchmarks();

}  // namespace vantory_bench
