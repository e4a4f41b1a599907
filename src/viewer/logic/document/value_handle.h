// A node of a shown document, named without saying how the document holds it:
// a parsed document's value address, or an indexed text's byte offset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantory {

// Eight bytes, so that the tree's nodes stay as small as they were with
// pointers.
struct ValueHandle {
  // An array item the text leaves out (`[1,,2]`): shown and written as null.
  static constexpr uint64_t kAbsent = ~uint64_t{0} - 1;

  uint64_t bits = kAbsent;

  bool IsAbsent() const noexcept { return bits == kAbsent; }
  friend bool operator==(ValueHandle, ValueHandle) = default;
};

// One member or item of a container: its position and value. key is for the
// document that made it (where the member's key lies); others ignore it.
struct ChildRef {
  static constexpr uint64_t kNoKey = ~uint64_t{0};

  std::size_t index = 0;
  ValueHandle value;
  uint64_t key = kNoKey;
};

}  // namespace vantory
