// JSONPath queries over the sample files; throughput counts the file's bytes,
// so that a query's speed reads directly against the parse's.
#include "query_benchmarks.h"

#include <benchmark/benchmark.h>
#include <ujson/json_document.h>
#include <ujson/query/query.h>

#include <exception>
#include <functional>
#include <string>

#include "bench_data.h"

namespace vantory_bench {
namespace {

// A descendant walk over the whole document, with paths for what it finds.
constexpr const char* kDescendantQuery = "$..id";

void RunQuery(benchmark::State& state, const BenchFile& file, const char* text) {
  try {
    const auto document = ujson::TJSONDocument::Parse(file.text);
    const ujson::query::Query query = ujson::query::Query::Parse(text);
    for (auto _ : state) {
      const ujson::query::NodeList nodes = query.Select(document->Root());
      benchmark::DoNotOptimize(nodes.Size());
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.text.size()));
}

}  // namespace

void RegisterQueryBenchmarks() {
  for (const BenchFile& file : BenchFiles()) {
    benchmark::RegisterBenchmark(("query/ujson/" + file.name).c_str(), RunQuery, std::cref(file),
                                 kDescendantQuery);
  }
}

}  // namespace vantory_bench
