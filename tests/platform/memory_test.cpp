// The machine's memory: page size, physical size, and pre-faulting.
#include <gtest/gtest.h>
#include <platform/memory.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace platform {
namespace {

TEST(MemoryTest, PageSizeIsAPowerOfTwo) {
  const std::size_t page = PageSize();
  EXPECT_GE(page, 4096u);
  EXPECT_EQ(page & (page - 1), 0u);
}

TEST(MemoryTest, PhysicalMemoryIsWhatTheKernelReports) {
  std::ifstream meminfo("/proc/meminfo");
  if (!meminfo) GTEST_SKIP() << "no /proc/meminfo on this system to compare with";
  std::string label;
  std::size_t kib = 0;
  while (meminfo >> label && label != "MemTotal:") {
  }
  meminfo >> kib;
  ASSERT_GT(kib, 0u) << "no MemTotal in /proc/meminfo";
  EXPECT_NEAR(static_cast<double>(PhysicalMemoryBytes()), static_cast<double>(kib * 1024),
              static_cast<double>(PageSize()));
}

TEST(MemoryTest, PhysicalMemoryIsKnown) { EXPECT_GT(PhysicalMemoryBytes(), std::size_t{64} << 20); }

// A hint only: any range, aligned or not, even empty, leaves the memory as it was.
TEST(MemoryTest, PrefaultedMemoryKeepsItsBytes) {
  const std::size_t size = std::size_t{4} << 20;
  const std::unique_ptr<char, decltype(&std::free)> block(static_cast<char*>(std::malloc(size)),
                                                          &std::free);
  ASSERT_NE(block, nullptr);
  std::memset(block.get(), 'x', size);
  const struct {
    std::size_t offset;
    std::size_t size;
  } ranges[] = {{0, size}, {1, size - 1}, {100, 10}, {size / 2, 0}, {4095, 4098}};
  for (const auto& range : ranges) PrefaultForWriting(block.get() + range.offset, range.size);
  EXPECT_EQ(std::memchr(block.get(), 0, size), nullptr);
  EXPECT_EQ(block.get()[size - 1], 'x');
  block.get()[size / 3] = 'y';
  EXPECT_EQ(block.get()[size / 3], 'y');
}

}  // namespace
}  // namespace platform
