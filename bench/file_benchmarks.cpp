// One benchmark per (operation, library, file); throughput counts the input
// file's bytes, so every library is measured against the same document size.
#include "file_benchmarks.h"

#include <benchmark/benchmark.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "adapters/nlohmann_adapter.h"
#include "adapters/rapidjson_adapter.h"
#include "adapters/simdjson_adapter.h"
#include "adapters/ujson_adapter.h"
#include "bench_data.h"
#include "heap_usage.h"
#include "thread_cpu_clock.h"

namespace vantory_bench {
namespace {

template <typename Library>
concept HasIndentedWriter = requires(const typename Library::Document& document) {
  Library::WriteIndented(document);
};

// Below this size a parse takes about as long as pausing the clock, so small
// documents are parsed in a loop with their release timed too, as a program
// that reads many small documents one after another sees them.
constexpr std::size_t kSmallDocumentBytes = 64 * 1024;

template <typename Library>
void ParseFile(benchmark::State& state, const BenchFile& file) {
  const auto input = Library::Prepare(file.text);
  const bool small = file.text.size() < kSmallDocumentBytes;
  for (auto _ : state) {
    try {
      std::optional<typename Library::Document> document(Library::Parse(input));
      benchmark::DoNotOptimize(&*document);
      if (small) continue;
      state.PauseTiming();  // release has a benchmark of its own
      document.reset();
      state.ResumeTiming();
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.text.size()));
}

template <typename Library, typename Writer>
void WriteFile(benchmark::State& state, const BenchFile& file, Writer write) {
  try {
    const auto input = Library::Prepare(file.text);
    const typename Library::Document document = Library::Parse(input);
    for (auto _ : state) {
      auto text = write(document);
      benchmark::DoNotOptimize(&text);
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.text.size()));
}

template <typename Library>
void ReleaseFile(benchmark::State& state, const BenchFile& file) {
  const auto input = Library::Prepare(file.text);
  for (auto _ : state) {
    try {
      std::optional<typename Library::Document> document(Library::Parse(input));
      const double start = ThreadCpuSeconds();
      document.reset();
      state.SetIterationTime(ThreadCpuSeconds() - start);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.text.size()));
}

// What the heap holds for a parsed document, the library's input copy excluded.
// A parse first, unmeasured, lets the parser's working lists (kept by the
// thread for its next parse, and possibly let go by a much larger one run
// before) reach this document's size: otherwise their growth would count as
// the document's, in some repetitions and not others.
template <typename Library>
void MeasureFileMemory(benchmark::State& state, const BenchFile& file) {
  const auto input = Library::Prepare(file.text);
  for (auto _ : state) {
    try {
      std::optional<typename Library::Document>(Library::Parse(input)).reset();
      const std::size_t before = HeapBytesInUse();
      std::optional<typename Library::Document> document(Library::Parse(input));
      const std::size_t held = HeapBytesInUse() - before;
      document.reset();
      state.counters["document_bytes"] = static_cast<double>(held);
      state.counters["input_bytes"] = static_cast<double>(file.text.size());
      state.counters["bytes_per_input_byte"] =
          static_cast<double>(held) / static_cast<double>(file.text.size());
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
}

constexpr int kReleaseIterations = 20;

std::string BenchmarkName(const char* operation, const char* library, const BenchFile& file) {
  return std::string(operation) + "/" + library + "/" + file.name;
}

template <typename Library>
void RegisterParse(const BenchFile& file) {
  benchmark::RegisterBenchmark(BenchmarkName("parse", Library::kName, file).c_str(),
                               ParseFile<Library>, std::cref(file));
}

template <typename Library>
void RegisterAllOperations(const BenchFile& file) {
  // Benchmarks keep a reference: the files are loaded once and live to the end.
  RegisterParse<Library>(file);
  const char* name = Library::kName;
  benchmark::RegisterBenchmark(
      BenchmarkName("write_compact", name, file).c_str(),
      [](benchmark::State& state, const BenchFile& f) {
        WriteFile<Library>(state, f, [](const auto& d) { return Library::WriteCompact(d); });
      },
      std::cref(file));
  if constexpr (HasIndentedWriter<Library>) {
    benchmark::RegisterBenchmark(
        BenchmarkName("write_indented", name, file).c_str(),
        [](benchmark::State& state, const BenchFile& f) {
          WriteFile<Library>(state, f, [](const auto& d) { return Library::WriteIndented(d); });
        },
        std::cref(file));
  }
  benchmark::RegisterBenchmark(BenchmarkName("release", name, file).c_str(), ReleaseFile<Library>,
                               std::cref(file))
      ->UseManualTime()
      // A fixed count: a minimum of timed release could take thousands of untimed parses.
      ->Iterations(kReleaseIterations);
  benchmark::RegisterBenchmark(BenchmarkName("memory", name, file).c_str(),
                               MeasureFileMemory<Library>, std::cref(file))
      ->Iterations(1);
}

}  // namespace

void RegisterFileBenchmarks() {
  for (const BenchFile& file : BenchFiles()) {
    RegisterAllOperations<UjsonAdapter>(file);
    RegisterAllOperations<RapidJsonFullPrecision>(file);
    RegisterParse<RapidJsonDefault>(file);
    RegisterAllOperations<NlohmannAdapter>(file);
    RegisterAllOperations<SimdJsonAdapter>(file);
  }
}

}  // namespace vantory_bench
