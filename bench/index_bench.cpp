// Building the index of a gigabyte against simdjson's DOM parse of the same
// bytes in the same run, the index's memory, finding items through it, and
// the root's compact text written from the index against the library's writer
// on the parsed document.
// The files are generated once into a temporary folder (see README.md in
// viewer/, where the figures are kept) and read whole before timing, so both
// sides scan memory already faulted in.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <simdjson.h>
#include <ujson/indexed_text.h>
#include <ujson/json_index.h>
#include <ujson/ujson.h>

#include "viewer/mixed_documents.h"

namespace {

namespace fs = std::filesystem;

std::size_t TargetBytes() {
  const char* megabytes = std::getenv("VANTORY_INDEX_BENCH_MB");
  return (megabytes ? std::strtoull(megabytes, nullptr, 10) : 1024) << 20;
}

fs::path DataDirectory() {
  const char* directory = std::getenv("VANTORY_INDEX_BENCH_DIR");
  return directory ? fs::path(directory) : fs::temp_directory_path() / "vantory-index-bench";
}

// An array of numbers of every form: integers, 17-digit fractions, exponents.
bool WriteNumberArray(const fs::path& path, std::size_t target_bytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 random(29);
  std::string chunk = "[";
  std::size_t written = 0;
  for (uint64_t i = 0; written + chunk.size() < target_bytes; ++i) {
    if (i > 0) chunk += ',';
    switch (i % 4) {
      case 0:
        chunk += std::to_string(random() % 100000);
        break;
      case 1:
        chunk += "0.";
        chunk += std::to_string(random() % 100000000000000000ULL);
        break;
      case 2:
        chunk += '-';
        chunk += std::to_string(random() % 1000);
        chunk += ".5e-7";
        break;
      default:
        chunk += std::to_string(random() % 10);
        break;
    }
    if (chunk.size() >= (1 << 20)) {
      out << chunk;
      written += chunk.size();
      chunk.clear();
    }
  }
  out << chunk << "]\n";
  return static_cast<bool>(out);
}

struct BenchText {
  std::string name;
  simdjson::padded_string bytes;
  std::string_view View() const { return {bytes.data(), bytes.size()}; }
};

const BenchText& Text(const std::string& name, std::size_t target_bytes = TargetBytes()) {
  static std::map<std::string, std::unique_ptr<BenchText>> texts;
  const std::string file = name + "-" + std::to_string(target_bytes >> 20) + "mb.json";
  auto& text = texts[file];
  if (text) return *text;
  const fs::path directory = DataDirectory();
  fs::create_directories(directory);
  const fs::path path = directory / file;
  if (!fs::exists(path)) {
    const bool written = name == "records"
                             ? vantory::bench::WriteMixedDocument(path.string(), target_bytes) != 0
                             : WriteNumberArray(path, target_bytes);
    if (!written) throw std::runtime_error("cannot write " + path.string());
  }
  text = std::make_unique<BenchText>();
  text->name = name;
  if (simdjson::padded_string::load(path.string()).get(text->bytes) != simdjson::SUCCESS) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return *text;
}

void SetThroughput(benchmark::State& state, const BenchText& text) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.bytes.size()));
  state.counters["file_mb"] = static_cast<double>(text.bytes.size()) / 1e6;
}

void BuildIndex(benchmark::State& state, const std::string& name, std::size_t threads) {
  const BenchText& text = Text(name);
  ujson::JsonIndexOptions options;
  options.threads = threads;
  std::size_t memory = 0;
  std::size_t containers = 0;
  std::size_t parts = 0;
  for (auto _ : state) {
    const ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text.View(), options);
    if (!outcome.index) {
      state.SkipWithError("the index stopped");
      return;
    }
    memory = outcome.index->MemoryBytes();
    containers = outcome.index->RecordedContainers();
    parts = outcome.index->Parts();
  }
  state.counters["parts"] = static_cast<double>(parts);
  SetThroughput(state, text);
  state.counters["index_mb"] = static_cast<double>(memory) / 1e6;
  state.counters["index_x_file"] =
      static_cast<double>(memory) / static_cast<double>(text.bytes.size());
  state.counters["containers"] = static_cast<double>(containers);
}

// A parser kept between parses, its memory allocated and faulted in by a
// first parse before timing: parsing alone.
void SimdjsonWarm(benchmark::State& state, const std::string& name) {
  const BenchText& text = Text(name);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text.bytes).get(root) != simdjson::SUCCESS) {
    state.SkipWithError("simdjson failed");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(parser.parse(text.bytes).get(root));
  }
  SetThroughput(state, text);
}

// Random items of the largest array: the records' array, or the numbers.
void FindItems(benchmark::State& state, const std::string& name) {
  const BenchText& text = Text(name);
  const auto index = ujson::JsonIndex::Build(text.View()).index;
  ujson::IndexedNode array = index->Root();
  if (index->Kind(array) == ujson::IndexedKind::kObject) {
    array = index->Child(array, index->Count(array) - 1).value;
  }
  const std::size_t count = index->Count(array);
  std::mt19937_64 random(7);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ujson::IndexedNode item = index->Child(array, random() % count).value;
    bytes += index->ValueText(item).size();
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["items"] = static_cast<double>(count);
}

// The writers' file: large enough to measure, small enough to parse in full
// beside the index on this machine.
std::size_t WriterBytes() {
  const char* megabytes = std::getenv("VANTORY_WRITER_BENCH_MB");
  return (megabytes ? std::strtoull(megabytes, nullptr, 10) : 128) << 20;
}

// Takes the pieces as a clipboard copy would, without keeping them.
bool CountPiece(std::size_t& bytes, std::string_view piece) {
  bytes += piece.size();
  benchmark::DoNotOptimize(piece.data());
  return true;
}

void SetWritten(benchmark::State& state, const BenchText& text, std::size_t written) {
  SetThroughput(state, text);
  state.counters["text_mb"] = static_cast<double>(written) / 1e6;
}

// The root's compact text written from the mapped bytes through the index.
void IndexedCompactRoot(benchmark::State& state, const std::string& name) {
  const BenchText& text = Text(name, WriterBytes());
  const auto index = ujson::JsonIndex::Build(text.View()).index;
  std::size_t written = 0;
  for (auto _ : state) {
    written = 0;
    ujson::WriteIndexedCompactText(*index, index->Root(), [&written](std::string_view piece) {
      return CountPiece(written, piece);
    });
  }
  SetWritten(state, text, written);
}

// The same text written by the library's writer from the parsed values.
void LibraryCompactRoot(benchmark::State& state, const std::string& name) {
  const BenchText& text = Text(name, WriterBytes());
  const auto document = ujson::TJSONDocument::Parse(text.View());
  std::size_t written = 0;
  for (auto _ : state) {
    written = 0;
    ujson::WriteCompactText(&document->Root(), [&written](std::string_view piece) {
      return CountPiece(written, piece);
    });
  }
  SetWritten(state, text, written);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const std::string name : {"records", "numbers"}) {
    for (const std::size_t threads : {1, 2}) {
      const std::string label = "index/build_" + std::to_string(threads) + "_thread/" + name;
      benchmark::RegisterBenchmark(label.c_str(), BuildIndex, name, threads)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3)
          ->UseRealTime();
    }
    benchmark::RegisterBenchmark(("simdjson/dom_warm/" + name).c_str(), SimdjsonWarm, name)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("index/random_item/" + name).c_str(), FindItems, name)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("index/compact_root/records", IndexedCompactRoot, "records")
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5)
      ->UseRealTime();
  benchmark::RegisterBenchmark("library/compact_root/records", LibraryCompactRoot, "records")
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5)
      ->UseRealTime();
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
