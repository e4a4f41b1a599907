// The committed pictures have the sizes and pixel format the viewer relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "rgba_png.h"

namespace {

struct Picture {
  const char* path;  // relative to the resources folder
  std::uint32_t size;
};

void PrintTo(const Picture& picture, std::ostream* out) { *out << picture.path; }

constexpr Picture kPictures[] = {
    {"icons/pix0.png", 20},
    {"icons/pix1.png", 20},
    {"icons/pix2.png", 20},
    {"icons/pix3.png", 20},
    {"icons/pix4.png", 20},
    {"icons/pix5.png", 20},
    {"icons/pix6.png", 20},
    {"icons/pix7.png", 20},
    {"glyphs/source.png", 22},
    {"glyphs/clear.png", 22},
    {"glyphs/paste.png", 22},
    {"glyphs/format.png", 22},
    {"glyphs/ok.png", 22},
    {"glyphs/cancel.png", 22},
    {"app/vantory-16.png", 16},
    {"app/vantory-32.png", 32},
    {"app/vantory-48.png", 48},
    // Twice the pixels, for high-density screens.
    {"icons/pix0@2x.png", 40},
    {"icons/pix1@2x.png", 40},
    {"icons/pix2@2x.png", 40},
    {"icons/pix3@2x.png", 40},
    {"icons/pix4@2x.png", 40},
    {"icons/pix5@2x.png", 40},
    {"icons/pix6@2x.png", 40},
    {"icons/pix7@2x.png", 40},
    {"glyphs/source@2x.png", 44},
    {"glyphs/clear@2x.png", 44},
    {"glyphs/paste@2x.png", 44},
    {"glyphs/format@2x.png", 44},
    {"glyphs/ok@2x.png", 44},
    {"glyphs/cancel@2x.png", 44},
};

std::filesystem::path resourceFile(const char* relative) {
  return std::filesystem::path(RESOURCES_DIR) / relative;
}

std::string testName(const testing::TestParamInfo<Picture>& info) {
  std::string name = info.param.path;
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

class PictureFile : public testing::TestWithParam<Picture> {};

TEST_P(PictureFile, IsSquareRgbaWithEightBitsPerChannel) {
  const pngcheck::PngHeader header = pngcheck::readPngHeader(resourceFile(GetParam().path));
  EXPECT_EQ(header.width, GetParam().size);
  EXPECT_EQ(header.height, GetParam().size);
  EXPECT_EQ(header.bitDepth, 8);
  EXPECT_EQ(header.colourType, 6);
}

// A picture on a transparent background needs both clear and solid pixels; all of one kind
// means the alpha channel was lost or nothing was drawn.
TEST_P(PictureFile, HasTransparentBackgroundAndOpaqueDrawing) {
  const pngcheck::RgbaPng png = pngcheck::readRgbaPng(resourceFile(GetParam().path));
  bool anyClear = false;
  bool anySolid = false;
  for (std::size_t alpha = 3; alpha < png.pixels.size(); alpha += 4) {
    anyClear = anyClear || png.pixels[alpha] == 0;
    anySolid = anySolid || png.pixels[alpha] == 255;
  }
  EXPECT_TRUE(anyClear);
  EXPECT_TRUE(anySolid);
}

INSTANTIATE_TEST_SUITE_P(Resources, PictureFile, testing::ValuesIn(kPictures), testName);

// The list and tree icons are black signs: only the shadow may be grey, and it is never solid.
TEST(SignIcons, SolidPixelsAreBlack) {
  for (const Picture& picture : kPictures) {
    if (std::string(picture.path).starts_with("icons/")) {
      const pngcheck::RgbaPng png = pngcheck::readRgbaPng(resourceFile(picture.path));
      for (std::size_t at = 0; at < png.pixels.size(); at += 4) {
        if (png.pixels[at + 3] == 255) {
          ASSERT_EQ(png.pixels[at] | png.pixels[at + 1] | png.pixels[at + 2], 0)
              << picture.path << " pixel " << at / 4;
        }
      }
    }
  }
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (std::size_t i = static_cast<std::size_t>(size); i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The Windows program icon holds the three application icons as they are, in PNG form.
TEST(WindowsIcon, HoldsTheApplicationIcons) {
  const std::string icon = FileBytes(resourceFile("windows/vantory.ico"));
  ASSERT_GE(icon.size(), 6u);
  ASSERT_EQ(LittleEndian(icon, 0, 4), 0x10000u);  // reserved 0, type 1 (icon)
  ASSERT_EQ(LittleEndian(icon, 4, 2), 3u);
  int entry = 0;
  for (const int size : {16, 32, 48}) {
    const std::size_t at = 6 + 16 * static_cast<std::size_t>(entry++);
    ASSERT_LE(at + 16, icon.size());
    EXPECT_EQ(LittleEndian(icon, at, 1), static_cast<std::uint32_t>(size));
    const std::uint32_t length = LittleEndian(icon, at + 8, 4);
    const std::uint32_t offset = LittleEndian(icon, at + 12, 4);
    ASSERT_LE(std::size_t{offset} + length, icon.size());
    EXPECT_EQ(icon.substr(offset, length),
              FileBytes(resourceFile(("app/vantory-" + std::to_string(size) + ".png").c_str())))
        << size;
  }
}

}  // namespace
