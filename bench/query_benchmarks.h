// JSONPath queries over the sample files, against the time to parse them.
#pragma once

namespace vantory_bench {

void RegisterQueryBenchmarks();

}  // namespace vantory_bench
