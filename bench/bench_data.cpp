// Locates and reads the benchmark sample files.
#include "bench_data.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "small_documents.h"

namespace vantory_bench {
namespace {

// Binary mode keeps the bytes exactly as stored. The stream iterators read to end of file,
// whitespace included. A file that cannot be opened throws with its path, and the exception leaves
// BenchFiles.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read benchmark data file " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An array of count numbers, each written by write_number; a fixed seed makes
// the same document on every run.
template <typename WriteNumber>
std::string NumberArray(int count, WriteNumber write_number) {
  std::mt19937_64 random(20261216);
  std::string text = "[";
  // write_number prints into this buffer and returns the printed length, so append copies just the
  // digits without the terminating zero.
  char number[40];
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text.append(number, write_number(random, number));
  }
  text += ']';
  return text;
}

// Turns snprintf's int count into the size_t that std::string::append takes.
std::size_t Printed(int length) { return static_cast<std::size_t>(length); }

std::string SmallIntegers() {
  return NumberArray(1'000'000, [](std::mt19937_64& random, char* out) {
    // The remainder keeps each value in 0 to 99999, one to five digits; for example 123456 %
    // 100000 gives 23456.
    return Printed(std::snprintf(out, 40, "%d", static_cast<int>(random() % 100000)));
  });
}

std::string Floats(int digits) {
  return NumberArray(1'000'000, [digits](std::mt19937_64& random, char* out) {
    // A fresh distribution each call still draws from the shared, seeded engine, so values fall in
    // [-1000, 1000) and repeat from run to run.
    const double value = std::uniform_real_distribution<double>(-1000, 1000)(random);
    // "%.*g" takes the precision from digits: with 6, the value 123.456789 prints as 123.457; with
    // 17, it keeps enough digits for a double to read back to the same value.
    return Printed(std::snprintf(out, 40, "%.*g", digits, value));
  });
}

// [[x,y,z],...] as a 3-D model's vertex list, six digits a coordinate.
std::string Mesh() {
  // Seed 7 fixes the coordinates from run to run, apart from NumberArray's seed.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> coordinate(-50, 50);
  std::string text = "[";
  char number[40];
  for (int vertex = 0; vertex < 400'000; ++vertex) {
    // The first vertex opens with a bare bracket and every later one with a comma first, so there
    // is never a leading or trailing comma.
    text += vertex > 0 ? ",[" : "[";
    for (int axis = 0; axis < 3; ++axis) {
      if (axis > 0) text += ',';
      text.append(number,
                  Printed(std::snprintf(number, sizeof number, "%.6g", coordinate(random))));
    }
    text += ']';
  }
  text += ']';
  return text;
}

// The order here is the order in which RegisterFileBenchmarks registers each file's benchmarks.
std::vector<BenchFile> LoadFiles() {
  const std::string directory = BenchDataDirectory();
  std::vector<BenchFile> files;
  // The three disk files come first; a missing one throws before any generated document is built.
  for (const char* name : {"canada", "citm_catalog", "twitter"}) {
    files.push_back({name, ReadWholeFile(directory + "/" + name + ".json")});
  }
  files.push_back({"ints", SmallIntegers()});
  files.push_back({"floats6", Floats(6)});
  files.push_back({"floats17", Floats(17)});
  files.push_back({"mesh", Mesh()});
  files.push_back({"escaped", EscapedText()});
  files.push_back({"keywords", KeywordArray()});
  files.push_back({"tiny64", SmallRecord(64)});
  files.push_back({"tiny600", SmallRecord(600)});
  files.push_back({"tiny12k", SmallRecord(12'000)});
  return files;
}

}  // namespace

std::string BenchDataDirectory() {
  const char* override_directory = std::getenv("VANTORY_BENCH_DATA");
  // An unset variable and an empty one both fall back to the directory fixed at build time.
  if (override_directory != nullptr && *override_directory != '\0') return override_directory;
  return VANTORY_BENCH_DATA_DIR;
}

const std::vector<BenchFile>& BenchFiles() {
  // A function-local static: it is loaded on the first call only, and later calls return the same
  // vector. Benchmarks can therefore hold references into it for the whole run. If LoadFiles
  // throws, the static stays uninitialised and the next call tries again.
  static const std::vector<BenchFile> files = LoadFiles();
  return files;
}

}  // namespace vantory_bench
