// Parse, write, memory and release benchmarks over the sample files, per library.
#pragma once

namespace vantory_bench {

void RegisterFileBenchmarks();

}  // namespace vantory_bench
