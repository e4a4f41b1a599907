// Runs every benchmark: the sample files against the peer libraries, then the growth series.
#include <benchmark/benchmark.h>

#include <exception>
#include <iostream>

#include <ujson/ujson.h>
#include "bench_data.h"
#include "file_benchmarks.h"
#include "growth_benchmarks.h"
#include "query_benchmarks.h"

int main(int argc, char** argv) {
  // The sample files are UTF-8; fix the code page rather than take the locale's.
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    vantory_bench::RegisterFileBenchmarks();
    vantory_bench::RegisterQueryBenchmarks();
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n(set VANTORY_BENCH_DATA to the directory of the files; "
              << "looked in " << vantory_bench::BenchDataDirectory() << ")\n";
    return 1;
  }
  vantory_bench::RegisterGrowthBenchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
