// Every backend of the scanning kernels flags exactly the bytes that a plain
// per-byte rule flags: each of the 256 codes in each of the 16 lanes, and
// random blocks. The scalar backend is always built and checked here, so a
// SIMD build keeps it honest too.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scan/kernels.h"

namespace ujson::detail::scan {
namespace {

using Kernel = unsigned (*)(const char*);
using ByteRule = bool (*)(unsigned char);

struct KernelCase {
  const char* name;
  Kernel kernel;
  ByteRule rule;
};

bool IsStringStop(unsigned char c) {
  return c == '"' || c == '\'' || c == '\\' || c == '\n' || c == '\r' || c == '\0';
}
bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }
bool IsStrictStringStop(unsigned char c) { return c == '"' || c == '\\' || c < 32; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

unsigned ExpectedMask(const char* p, ByteRule rule) {
  unsigned mask = 0;
  for (unsigned i = 0; i < 16; ++i) mask |= unsigned{rule(static_cast<unsigned char>(p[i]))} << i;
  return mask;
}

std::vector<KernelCase> Cases() {
  std::vector<KernelCase> cases = {
      {"scalar string stops", StringStopMaskOf<scalar::Block16>, IsStringStop},
      {"scalar blanks", BlankMaskOf<scalar::Block16>, IsBlank},
      {"active string stops", StringStopMask, IsStringStop},
      {"active blanks", BlankMask, IsBlank},
      {"scalar strict string stops", StrictStringStopMaskOf<scalar::Block16>, IsStrictStringStop},
      {"active strict string stops", StrictStringStopMask, IsStrictStringStop},
      {"scalar digits", DigitMaskOf<scalar::Block16>, IsDigit},
      {"active digits", DigitMask, IsDigit},
  };
#ifdef VANTORY_SCAN_SSE2
  cases.push_back({"sse2 string stops", StringStopMaskOf<sse2::Block16>, IsStringStop});
  cases.push_back({"sse2 blanks", BlankMaskOf<sse2::Block16>, IsBlank});
  cases.push_back(
      {"sse2 strict string stops", StrictStringStopMaskOf<sse2::Block16>, IsStrictStringStop});
  cases.push_back({"sse2 digits", DigitMaskOf<sse2::Block16>, IsDigit});
#endif
  return cases;
}

// Each code alone in each lane, among bytes of either kind around it, and
// read from an odd address.
TEST(ScanKernels, EveryCodeInEveryLane) {
  for (const KernelCase& c : Cases()) {
    for (const char fill : {'a', ' ', '"', '\x80'}) {
      for (int code = 0; code < 256; ++code) {
        for (int lane = 0; lane < 16; ++lane) {
          std::array<char, 17> buffer;
          buffer.fill(fill);
          char* const block = buffer.data() + 1;
          block[lane] = static_cast<char>(code);
          ASSERT_EQ(c.kernel(block), ExpectedMask(block, c.rule))
              << c.name << ", code " << code << " in lane " << lane << " among "
              << static_cast<int>(static_cast<unsigned char>(fill));
        }
      }
    }
  }
}

TEST(ScanKernels, RandomBlocksMatchTheByteRule) {
  std::mt19937 random(20261217);
  // Skewed towards the codes near the rules' edges.
  const std::string likely("\"'\\\n\r\t !#/\0\x1f\x21\x7f\x80\xff", 16);
  std::array<char, 16> block;
  for (int round = 0; round < 20000; ++round) {
    for (char& byte : block) {
      byte = random() % 2 ? likely[random() % likely.size()] : static_cast<char>(random());
    }
    for (const KernelCase& c : Cases()) {
      ASSERT_EQ(c.kernel(block.data()), ExpectedMask(block.data(), c.rule)) << c.name;
    }
  }
}

}  // namespace
}  // namespace ujson::detail::scan
