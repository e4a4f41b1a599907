// Locates and reads the benchmark sample files.
#include "bench_data.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vantory_bench {
namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read benchmark data file " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<BenchFile> LoadFiles() {
  const std::string directory = BenchDataDirectory();
  std::vector<BenchFile> files;
  for (const char* name : {"canada", "citm_catalog", "twitter"}) {
    files.push_back({name, ReadWholeFile(directory + "/" + name + ".json")});
  }
  return files;
}

}  // namespace

std::string BenchDataDirectory() {
  const char* override_directory = std::getenv("VANTORY_BENCH_DATA");
  if (override_directory != nullptr && *override_directory != '\0') return override_directory;
  return VANTORY_BENCH_DATA_DIR;
}

const std::vector<BenchFile>& BenchFiles() {
  static const std::vector<BenchFile> files = LoadFiles();
  return files;
}

}  // namespace vantory_bench
