// Key matching of object members, and a hash index for large objects.
#include "memory/key_index.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include <ujson/code_page.h>
#include "memory/arena.h"
#include "text/ascii.h"

namespace ujson::detail {

namespace {

// Drawn once per process, so that no text can be crafted to make the keys
// of a large object collide (and lookups quadratic) on every run.
uint64_t ProcessSeed() {
  static const uint64_t seed = [] {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device() ^ 0x9E3779B97F4A7C15ull;
  }();
  return seed;
}

constexpr uint64_t kBytes = 0x0101010101010101ull;

// The ASCII letters of eight bytes of ASCII text in lower case.
uint64_t LowerWord(uint64_t word) noexcept {
  const uint64_t at_least_a = word + (0x80 - 'A') * kBytes;
  const uint64_t beyond_z = word + (0x80 - 'Z' - 1) * kBytes;
  const uint64_t upper = at_least_a & ~beyond_z & (0x80 * kBytes);
  return word | (upper >> 2);  // 0x80 >> 2 is the case bit 0x20
}

uint64_t Mix(uint64_t hash, uint64_t word) noexcept {
  hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
  return hash ^ (hash >> 31);
}

// A seeded hash of text, eight bytes at a time; lower_ascii folds ASCII
// letters on the way.
uint32_t HashOf(std::string_view text, bool lower_ascii) noexcept {
  uint64_t hash = ProcessSeed() ^ text.size();
  std::size_t at = 0;
  for (;; at += 8) {
    uint64_t word = 0;
    const std::size_t take = std::min<std::size_t>(8, text.size() - at);
    if (take == 0) break;
    std::memcpy(&word, text.data() + at, take);
    hash = Mix(hash, lower_ascii ? LowerWord(word) : word);
    if (take < 8) break;
  }
  hash *= 0x94D049BB133111EBull;
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// Matching keys hash alike: an ASCII key folds to its ASCII lower case.
uint32_t FoldedHash(std::string_view key) {
  if (IsAscii(key)) return HashOf(key, true);
  return HashOf(FoldKey(key), false);
}

constexpr int32_t kLookahead = 16;

}  // namespace

bool KeysMatch(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (IsAscii(a) && IsAscii(b)) return AsciiEqualIgnoringCase(a, b);
  return SameKey(a, b);
}

const KeyIndex* KeyIndex::Build(const ObjectMember* members, int32_t count, Arena& arena) {
  // At most half full; the cap still leaves an empty slot for any 32-bit count.
  uint32_t capacity = 16;
  while (capacity < (1u << 31) && capacity < static_cast<uint64_t>(count) * 2) capacity *= 2;
  Slot* slots = arena.NewArray<Slot>(capacity);
  for (uint32_t i = 0; i < capacity; ++i) slots[i] = {0, -1};
  const auto flag_bytes = (static_cast<std::size_t>(count) + 7) / 8;
  auto* first_of_key = arena.NewArray<uint8_t>(flag_bytes);
  std::fill_n(first_of_key, flag_bytes, uint8_t{0});
  const uint32_t mask = capacity - 1;
  // Hashes run kLookahead members ahead, and their slots are fetched early:
  // a large table is written at random far beyond the caches.
  uint32_t ahead[kLookahead];
  const auto hash_ahead = [&](int32_t member) {
    const uint32_t hash = FoldedHash(members[member].Key());
    ahead[member % kLookahead] = hash;
    __builtin_prefetch(&slots[hash & mask], 1);
  };
  for (int32_t member = 0; member < count && member < kLookahead; ++member) hash_ahead(member);
  for (int32_t member = 0; member < count; ++member) {
    const std::string_view key = members[member].Key();
    const uint32_t hash = ahead[member % kLookahead];
    if (member + kLookahead < count) hash_ahead(member + kLookahead);
    for (uint32_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots[at];
      if (slot.member < 0) {
        slot = {hash, member};
        first_of_key[member >> 3] |= static_cast<uint8_t>(1u << (member & 7));
        break;
      }
      // A later member with a matching key is never found by key.
      if (slot.hash == hash && KeysMatch(members[slot.member].Key(), key)) break;
    }
  }
  return arena.New<KeyIndex>(KeyIndex(slots, mask, first_of_key, count));
}

int32_t KeyIndex::Find(std::string_view key, const ObjectMember* members) const {
  const int32_t guess = next_guess_;
  if (guess < count_ && IsFirstOfKey(guess) && KeysMatch(members[guess].Key(), key)) {
    next_guess_ = guess + 1;
    return guess;
  }
  const uint32_t hash = FoldedHash(key);
  for (uint32_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.member < 0) return -1;
    if (slot.hash == hash && KeysMatch(members[slot.member].Key(), key)) {
      next_guess_ = slot.member + 1;
      return slot.member;
    }
  }
}

}  // namespace ujson::detail
