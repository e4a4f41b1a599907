// A minimal reader of non-interlaced 8-bit RGBA PNG files, enough to check the pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace pngcheck {

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int interlace = 0;
};

struct RgbaPng {
  PngHeader header;
  std::vector<std::uint8_t> pixels;  // 4 bytes per pixel, rows top to bottom
};

class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the header of any PNG file; throws PngError when the file is not a valid PNG start.
PngHeader readPngHeader(const std::filesystem::path& file);

// Reads the whole image; throws PngError unless it is an 8-bit non-interlaced RGBA PNG with
// intact chunks.
RgbaPng readRgbaPng(const std::filesystem::path& file);

}  // namespace pngcheck
