// Each series runs its sizes smallest first, reports items per second (one item
// per member, array item or word) and is cut short by the growth guard when
// its next size would take far too long.
#include "growth_benchmarks.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <ujson/ujson.h>
#include "adapters/rapidjson_adapter.h"
#include "growth_documents.h"
#include "growth_guard.h"
#include "thread_cpu_clock.h"

namespace vantory_bench {
namespace {

// A size whose predicted single pass exceeds this many seconds is skipped instead of run.
constexpr double kLongestPassSeconds = 30.0;
// Each size is ten times the last and runs after it, so the guard always extrapolates over one
// tenfold step from sizes already recorded.
constexpr int kGrowthSizes[] = {10'000, 100'000, 1'000'000};
constexpr int kBareWordSizes[] = {100'000, 1'000'000};

using Document = std::unique_ptr<ujson::TJSONObject>;

// Builds through the TJSONObject constructor, so the text's top value must be an object; all three
// generated growth documents have one.
Document ParseDocument(const std::string& text) {
  return std::make_unique<ujson::TJSONObject>(text);
}

// A value of any other kind throws, and RunSeries catches that and marks the benchmark as skipped.
const ujson::TJSONArray& NumberArray(const ujson::TJSONObject& document) {
  const ujson::TZAbstractObject& value = document.Fetch(kNumberArrayKey);
  if (value.Kind() != ujson::ValueKind::kArray) throw std::runtime_error("numbers is no array");
  return static_cast<const ujson::TJSONArray&>(value);
}

// Runs `pass` once per iteration; `prepare` builds what the passes share,
// outside the timing. Errors (and the guard's verdict) skip the benchmark.
template <typename Prepare, typename Pass>
void RunSeries(benchmark::State& state, const std::string& series, int size, Prepare prepare,
               Pass pass) {
  GrowthGuard& guard = TheGrowthGuard();
  // No prediction exists before a series' first measurement, so the smallest size always runs.
  if (const auto predicted = guard.PredictSeconds(series, size);
      predicted && *predicted > kLongestPassSeconds) {
    // The message rounds the estimate to whole seconds, e.g. 41.6 becomes "about 42 s".
    state.SkipWithError(
        ("not run: one pass would take about " + std::to_string(std::lround(*predicted)) + " s")
            .c_str());
    // The state loop is still entered; after SkipWithError it ends at once without iterating.
    for (auto _ : state) {
    }
    return;
  }
  try {
    // prepare runs before the clock starts, so building text, parsing fixtures or making keys
    // never counts as pass time.
    auto shared = prepare();
    // Thread CPU time spans the whole loop, including stretches a pass spends with timing paused.
    // The guard therefore learns what one pass costs the run, document release included.
    const double start = ThreadCpuSeconds();
    for (auto _ : state) pass(state, shared);
    const double elapsed = ThreadCpuSeconds() - start;
    // Skipping on zero iterations avoids dividing by zero and avoids recording a series that never
    // ran.
    if (state.iterations() > 0)
      guard.Record(series, size, elapsed / static_cast<double>(state.iterations()));
    // One item per element of the size, so items per second compare directly across sizes.
    state.SetItemsProcessed(state.iterations() * size);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

// The optional lets the document be released between PauseTiming and ResumeTiming, so only the
// parse is timed.
void ParsePass(benchmark::State& state, const std::string& text) {
  std::optional<Document> document(ParseDocument(text));
  benchmark::DoNotOptimize(document->get());
  state.PauseTiming();
  document.reset();
  state.ResumeTiming();
}

// The outer lambda captures by value, so series, size, indented and make_text outlive this call.
// The inner [&] lambdas refer to those copies only while RunSeries runs.
void RegisterWriters(const std::string& family, int size, const std::string& (*make_text)(int)) {
  for (const bool indented : {false, true}) {
    // The compact and indented writers get separate series names, so the guard keeps a separate
    // time record for each.
    const std::string series = family + (indented ? "/write_indented" : "/write_compact");
    benchmark::RegisterBenchmark(
        (series + "/" + std::to_string(size)).c_str(), [=](benchmark::State& state) {
          RunSeries(
              state, series, size, [&] { return ParseDocument(make_text(size)); },
              [&](benchmark::State&, const Document& document) {
                std::string text = indented ? document->AsIndentedText(2) : document->AsText();
                benchmark::DoNotOptimize(text.data());
              });
        });
  }
}

void RegisterParse(const std::string& series, int size, const std::string& (*make_text)(int)) {
  benchmark::RegisterBenchmark(
      (series + "/" + std::to_string(size)).c_str(), [=](benchmark::State& state) {
        RunSeries(
            state, series, size, [&] { return &make_text(size); },
            [](benchmark::State& s, const std::string* text) { ParsePass(s, *text); });
      });
}

// RapidJSON on the same documents: how much of a rise at the largest size the
// machine's caches and page faults cause, whatever the library.
void RegisterReferenceSeries(const std::string& family, int size,
                             const std::string& (*make_text)(int)) {
  using Reference = RapidJsonFullPrecision;
  // The "_rapidjson" suffix gives the reference its own series, so its times never feed
  // predictions for the ujson series.
  const std::string parse_series = family + "/parse_rapidjson";
  benchmark::RegisterBenchmark(
      (parse_series + "/" + std::to_string(size)).c_str(), [=](benchmark::State& state) {
        RunSeries(
            state, parse_series, size, [&] { return Reference::Prepare(make_text(size)); },
            [](benchmark::State& s, Reference::Input input) {
              std::optional<Reference::Document> document(Reference::Parse(input));
              benchmark::DoNotOptimize(&*document);
              s.PauseTiming();
              document.reset();
              s.ResumeTiming();
            });
      });
  const std::string write_series = family + "/write_compact_rapidjson";
  benchmark::RegisterBenchmark(
      (write_series + "/" + std::to_string(size)).c_str(), [=](benchmark::State& state) {
        RunSeries(
            state, write_series, size,
            [&] { return Reference::Parse(Reference::Prepare(make_text(size))); },
            [](benchmark::State&, const Reference::Document& document) {
              auto text = Reference::WriteCompact(document);
              benchmark::DoNotOptimize(&text);
            });
      });
}

void RegisterObjectSeries(int size) {
  RegisterParse("growth_object/parse", size, ObjectDocument);
  benchmark::RegisterBenchmark(("growth_object/find/" + std::to_string(size)).c_str(),
                               [=](benchmark::State& state) {
                                 // The document and every key are built before timing, so the
                                 // passes measure lookups alone and not string construction.
                                 struct Shared {
                                   Document document;
                                   std::vector<std::string> keys;
                                 };
                                 RunSeries(
                                     state, "growth_object/find", size,
                                     [&] {
                                       Shared shared{ParseDocument(ObjectDocument(size)), {}};
                                       // The keys follow member order and each names a member
                                       // present in the document, so every Find is a hit.
                                       for (int i = 0; i < size; ++i)
                                         shared.keys.push_back(GrowthKey(i));
                                       return shared;
                                     },
                                     [](benchmark::State&, const Shared& shared) {
                                       // One pass looks up all size keys, so items per second
                                       // counts lookups per second.
                                       for (const std::string& key : shared.keys) {
                                         benchmark::DoNotOptimize(shared.document->Find(key));
                                       }
                                     });
                               });
  RegisterWriters("growth_object", size, ObjectDocument);
  RegisterReferenceSeries("growth_object", size, ObjectDocument);
}

void RegisterArraySeries(int size) {
  RegisterParse("growth_array/parse", size, NumberArrayDocument);
  benchmark::RegisterBenchmark(("growth_array/fetch/" + std::to_string(size)).c_str(),
                               [=](benchmark::State& state) {
                                 RunSeries(
                                     state, "growth_array/fetch", size,
                                     [&] { return ParseDocument(NumberArrayDocument(size)); },
                                     [](benchmark::State&, const Document& document) {
                                       // The array and its count are looked up once per pass, and
                                       // then each index from 0 to count - 1 is fetched in order.
                                       const ujson::TJSONArray& items = NumberArray(*document);
                                       for (int32_t i = 0, count = items.Count(); i < count; ++i) {
                                         benchmark::DoNotOptimize(&items.Fetch(i));
                                       }
                                     });
                               });
  RegisterWriters("growth_array", size, NumberArrayDocument);
  RegisterReferenceSeries("growth_array", size, NumberArrayDocument);
}

}  // namespace

void RegisterGrowthBenchmarks() {
  // A size's whole family is registered before the next size's, and Google Benchmark runs
  // benchmarks in registration order by default, so the guard sees the smaller size of each series
  // first.
  for (const int size : kGrowthSizes) RegisterObjectSeries(size);
  for (const int size : kGrowthSizes) RegisterArraySeries(size);
  // Bare words get only a parse series, starting at 100,000.
  for (const int size : kBareWordSizes) RegisterParse("bare_words/parse", size, BareWordDocument);
}

}  // namespace vantory_bench
