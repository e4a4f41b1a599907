// Files opened for reading: failures by kind, status, reading and identity.
#include <gtest/gtest.h>
#include <platform/file.h>

#include <filesystem>
#include <string>

#include "platform_test_support.h"

namespace platform {
namespace {

using testing::TemporaryFolder;

std::string ReadAll(File& file) {
  std::string text;
  char chunk[3];
  SystemError error;
  for (std::ptrdiff_t got; (got = file.Read(chunk, sizeof chunk, error)) > 0;)
    text.append(chunk, static_cast<std::size_t>(got));
  return text;
}

TEST(FileTest, RegularFileHasItsSizeKindAndBytes) {
  const TemporaryFolder folder;
  // A name outside ASCII: the path is UTF-8 on every system.
  const std::string path = folder.Write("d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC.json", "{\"a\": [1, 2]}");
  SystemError error;
  File file = File::Open(path, error);
  ASSERT_TRUE(file.IsOpen()) << error.message;
  const auto status = file.Status(error);
  ASSERT_TRUE(status.has_value()) << error.message;
  EXPECT_EQ(status->kind, FileKind::kRegular);
  EXPECT_EQ(status->size, 13u);
  EXPECT_EQ(ReadAll(file), "{\"a\": [1, 2]}");

  File moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
}

TEST(FileTest, MissingFilesAreNotFound) {
  const TemporaryFolder folder;
  for (const std::string name : {"missing.json", "missing/inside.json"}) {
    SystemError error;
    const File file = File::Open(TemporaryFolder::Utf8(folder.PathOf(name)), error);
    EXPECT_FALSE(file.IsOpen()) << name;
    EXPECT_EQ(error.kind, ErrorKind::kNotFound) << name;
  }
}

// Some systems open a folder and say what it is, others refuse to open it.
TEST(FileTest, FolderIsToldApart) {
  const TemporaryFolder folder;
  std::filesystem::create_directory(folder.PathOf("sub"));
  SystemError error;
  const File file = File::Open(TemporaryFolder::Utf8(folder.PathOf("sub")), error);
  if (!file.IsOpen()) {
    EXPECT_EQ(error.kind, ErrorKind::kIsFolder);
    return;
  }
  const auto status = file.Status(error);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->kind, FileKind::kFolder);
}

TEST(FileTest, IdentityFollowsTheFileNotThePath) {
  const TemporaryFolder folder;
  const std::string first = folder.Write("first.json", "1");
  const std::string second = folder.Write("second.json", "2");
  const auto first_identity = IdentityOf(first);
  ASSERT_TRUE(first_identity.has_value());
  EXPECT_EQ(IdentityOf(first), first_identity);
  EXPECT_NE(IdentityOf(second), first_identity);

  {
    SystemError error;
    const File open = File::Open(first, error);
    EXPECT_EQ(open.Status(error)->identity, *first_identity);
  }

  // Renamed, it is the same file; another file moved in its place is not.
  // (Windows refuses to replace a file that is open, hence the block above.)
  const std::string renamed = TemporaryFolder::Utf8(folder.PathOf("renamed.json"));
  std::filesystem::rename(folder.PathOf("first.json"), folder.PathOf("renamed.json"));
  EXPECT_EQ(IdentityOf(renamed), first_identity);
  std::filesystem::rename(folder.PathOf("second.json"), folder.PathOf("renamed.json"));
  EXPECT_NE(IdentityOf(renamed), first_identity);

  EXPECT_FALSE(IdentityOf(first).has_value());
}

}  // namespace
}  // namespace platform
