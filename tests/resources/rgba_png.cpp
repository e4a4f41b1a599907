// PNG chunk walking, inflation and row unfiltering for 8-bit RGBA images.
#include "rgba_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pngcheck {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kBytesPerPixel = 4;

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw PngError("cannot open " + file.string());
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

std::vector<Chunk> readChunks(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    throw PngError("no PNG signature");
  }
  std::vector<Chunk> chunks;
  std::size_t at = kSignature.size();
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = bigEndian32(&bytes[at]);
    if (length > bytes.size() - at - 12) {
      throw PngError("chunk runs past the end of the file");
    }
    const std::uint8_t* typeAndData = &bytes[at + 4];
    const std::uint32_t storedCrc = bigEndian32(typeAndData + 4 + length);
    if (crc32(0, typeAndData, 4 + length) != storedCrc) {
      throw PngError("chunk CRC mismatch");
    }
    chunks.push_back({std::string(reinterpret_cast<const char*>(typeAndData), 4),
                      std::vector<std::uint8_t>(typeAndData + 4, typeAndData + 4 + length)});
    at += 12 + length;
    if (chunks.back().type == "IEND") {
      return chunks;
    }
  }
  throw PngError("no IEND chunk");
}

PngHeader headerOf(const std::vector<Chunk>& chunks) {
  if (chunks.empty() || chunks.front().type != "IHDR" || chunks.front().data.size() != 13) {
    throw PngError("the first chunk is not a valid IHDR");
  }
  const std::vector<std::uint8_t>& d = chunks.front().data;
  return {bigEndian32(&d[0]), bigEndian32(&d[4]), d[8], d[9], d[12]};
}

std::uint8_t paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) {
    return static_cast<std::uint8_t>(left);
  }
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

void unfilterRow(int filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
    const int up = previous ? previous[i] : 0;
    const int upLeft = previous && i >= kBytesPerPixel ? previous[i - kBytesPerPixel] : 0;
    int predicted = 0;
    switch (filter) {
      case 0:
        break;
      case 1:
        predicted = left;
        break;
      case 2:
        predicted = up;
        break;
      case 3:
        predicted = (left + up) / 2;
        break;
      case 4:
        predicted = paeth(left, up, upLeft);
        break;
      default:
        throw PngError("unknown row filter");
    }
    row[i] = static_cast<std::uint8_t>(row[i] + predicted);
  }
}

std::vector<std::uint8_t> unfilteredPixels(const PngHeader& header,
                                           const std::vector<std::uint8_t>& filtered) {
  const std::size_t rowSize = std::size_t{header.width} * kBytesPerPixel;
  std::vector<std::uint8_t> pixels(rowSize * header.height);
  for (std::size_t y = 0; y < header.height; ++y) {
    const std::uint8_t* source = &filtered[y * (rowSize + 1)];
    std::uint8_t* row = &pixels[y * rowSize];
    std::copy(source + 1, source + 1 + rowSize, row);
    unfilterRow(source[0], row, y > 0 ? row - rowSize : nullptr, rowSize);
  }
  return pixels;
}

}  // namespace

PngHeader readPngHeader(const std::filesystem::path& file) {
  return headerOf(readChunks(readBytes(file)));
}

RgbaPng readRgbaPng(const std::filesystem::path& file) {
  const std::vector<Chunk> chunks = readChunks(readBytes(file));
  const PngHeader header = headerOf(chunks);
  if (header.bitDepth != 8 || header.colourType != 6 || header.interlace != 0) {
    throw PngError("not an 8-bit non-interlaced RGBA image");
  }
  std::vector<std::uint8_t> compressed;
  for (const Chunk& chunk : chunks) {
    if (chunk.type == "IDAT") {
      compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
    }
  }
  const std::size_t expected = (std::size_t{header.width} * kBytesPerPixel + 1) * header.height;
  std::vector<std::uint8_t> filtered(expected);
  uLongf produced = expected;
  if (uncompress(filtered.data(), &produced, compressed.data(), compressed.size()) != Z_OK ||
      produced != expected) {
    throw PngError("image data does not inflate to the expected size");
  }
  return {header, unfilteredPixels(header, filtered)};
}

}  // namespace pngcheck
