// Key matching of object members, and a hash index for large objects.
//
// Two keys match when their folded forms are equal. The index maps folded
// keys to the first member that has them, so lookups keep first-match order.
#pragma once

#include <cstdint>
#include <string_view>

#include <ujson/detail/object_member.h>

namespace ujson::detail {

class Arena;

bool KeysMatch(std::string_view a, std::string_view b);

class KeyIndex {
 public:
  // Built once, in the arena of the object's document.
  static const KeyIndex* Build(const ObjectMember* members, int32_t count, Arena& arena);

  // The first member whose key matches, or -1.
  int32_t Find(std::string_view key, const ObjectMember* members) const;

 private:
  struct Slot {
    uint32_t hash;
    int32_t member;  // -1: empty
  };

  KeyIndex(Slot* slots, uint32_t mask, const uint8_t* first_of_key, int32_t count) noexcept
      : slots_(slots), mask_(mask), first_of_key_(first_of_key), count_(count) {}

  bool IsFirstOfKey(int32_t member) const noexcept {
    return (first_of_key_[member >> 3] >> (member & 7)) & 1;
  }

  Slot* slots_;
  uint32_t mask_;
  // One bit per member: set when no earlier member's key matches its key.
  const uint8_t* first_of_key_;
  int32_t count_;
  // The member after the last one found: members are often looked up in
  // their own order (a key list, then each key), which this answers without
  // touching the table.
  mutable int32_t next_guess_ = 0;
};

}  // namespace ujson::detail
