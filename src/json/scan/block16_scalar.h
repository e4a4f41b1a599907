// The portable backend of the sixteen-byte block: plain loops over a copy of
// the bytes, which any compiler builds and tests on any machine.
#pragma once

#include <cstdint>
#include <cstring>

namespace ujson::detail::scan::scalar {

// One flag per byte of a block, kept as the bits of a mask.
class Lanes {
 public:
  explicit constexpr Lanes(unsigned bits) noexcept : bits_(bits) {}
  constexpr Lanes operator|(Lanes other) const noexcept { return Lanes(bits_ | other.bits_); }
  // Bit i set when lane i is.
  constexpr unsigned Mask() const noexcept { return bits_; }

 private:
  unsigned bits_;
};

class Block16 {
 public:
  static Block16 Load(const char* p) noexcept {
    Block16 block;
    std::memcpy(block.bytes_, p, sizeof block.bytes_);
    return block;
  }
  Lanes Equal(char c) const noexcept {
    return Matching([c](uint8_t byte) { return byte == static_cast<uint8_t>(c); });
  }
  // Bytes from low up to high, both included, as unsigned codes.
  Lanes InRange(uint8_t low, uint8_t high) const noexcept {
    return Matching([low, high](uint8_t byte) { return byte >= low && byte <= high; });
  }

 private:
  template <typename Test>
  Lanes Matching(Test test) const noexcept {
    unsigned bits = 0;
    for (unsigned i = 0; i < sizeof bytes_; ++i) bits |= unsigned{test(bytes_[i])} << i;
    return Lanes(bits);
  }

  uint8_t bytes_[16];
};

}  // namespace ujson::detail::scan::scalar
