// Files mapped read-only: their bytes, pages let go and read again, and a file cut while mapped.
#include <gtest/gtest.h>
#include <platform/file_mapping.h>
#include <platform/memory.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform_test_support.h"

namespace platform {
namespace {

using testing::TemporaryFolder;

// Bytes that differ from page to page, so that a page read back from the wrong place shows.
std::string PagesOfText(std::size_t pages) {
  std::string text;
  for (std::size_t i = 0; text.size() < pages * PageSize(); ++i) text += std::to_string(i) + ',';
  return text;
}

struct Mapped {
  File file;
  std::unique_ptr<FileMapping> mapping;
};

Mapped MapFile(const std::string& path, std::size_t size) {
  SystemError error;
  Mapped mapped{File::Open(path, error), nullptr};
  EXPECT_TRUE(mapped.file.IsOpen()) << error.message;
  mapped.mapping = FileMapping::Map(mapped.file, size, error);
  EXPECT_NE(mapped.mapping, nullptr) << error.message;
  return mapped;
}

TEST(FileMappingTest, BytesAreTheFilesAndOutliveItsHandle) {
  const TemporaryFolder folder;
  const std::string text = PagesOfText(3) + "tail";
  Mapped mapped = MapFile(folder.Write("a.json", text), text.size());
  ASSERT_NE(mapped.mapping, nullptr);
  mapped.file = File();
  EXPECT_EQ(mapped.mapping->Bytes(), text);
  EXPECT_FALSE(mapped.mapping->Shrunk());
}

TEST(FileMappingTest, ReleasedPagesReadAgainFromTheFile) {
  const TemporaryFolder folder;
  const std::string text = PagesOfText(8);
  const Mapped mapped = MapFile(folder.Write("a.json", text), text.size());
  ASSERT_NE(mapped.mapping, nullptr);
  EXPECT_EQ(mapped.mapping->Bytes(), text);
  const std::size_t page = PageSize();
  // Unaligned ranges, a range past the end, and the whole.
  mapped.mapping->Release(1, 3 * page);
  mapped.mapping->Release(5 * page - 1, 100 * page);
  mapped.mapping->Release(0, text.size());
  EXPECT_EQ(mapped.mapping->Bytes(), text);
}

TEST(FileMappingTest, FileCutWhileMappedReadsAsZerosPastItsEnd) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows refuses to cut a file while a view of it is mapped";
#endif
  const TemporaryFolder folder;
  const std::string text = PagesOfText(16);
  const std::string path = folder.Write("cut.json", text);
  const Mapped mapped = MapFile(path, text.size());
  ASSERT_NE(mapped.mapping, nullptr);
  std::filesystem::resize_file(folder.PathOf("cut.json"), 100);
  EXPECT_TRUE(mapped.mapping->Shrunk());
  const std::string_view bytes = mapped.mapping->Bytes();
  EXPECT_EQ(bytes.substr(0, 100), std::string_view(text).substr(0, 100));
  // Past the new end, pages of zeros instead of a bus error.
  EXPECT_EQ(bytes[8 * PageSize()], '\0');
  EXPECT_EQ(bytes.back(), '\0');
}

}  // namespace
}  // namespace platform
