// The sample files every file benchmark reads, loaded once per run.
#pragma once

#include <string>
#include <vector>

namespace vantory_bench {

struct BenchFile {
  std::string name;  // file name without ".json", used in benchmark names
  std::string text;
};

// The directory named by VANTORY_BENCH_DATA, or the one fixed at build time.
std::string BenchDataDirectory();

// canada, citm_catalog and twitter, read on first use (throws std::runtime_error
// naming the path when a file is missing), then the generated number-heavy
// documents: ints (1,000,000 small integers), floats6 (1,000,000 floats of up
// to 6 digits), floats17 (1,000,000 floats of 17 digits) and mesh (an array of
// 400,000 vertices of three floats).
const std::vector<BenchFile>& BenchFiles();

}  // namespace vantory_bench
