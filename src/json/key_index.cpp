// Key matching of object members, and a hash index for large objects.
#include "key_index.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <ujson/code_page.h>
#include "arena.h"

namespace ujson::detail {

namespace {

bool IsAscii(std::string_view text) noexcept {
  std::size_t at = 0;
  uint64_t bits = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    bits |= word;
  }
  for (; at < text.size(); ++at) bits |= static_cast<unsigned char>(text[at]);
  return (bits & (~uint64_t{0} / 255 * 0x80)) == 0;
}

constexpr char AsciiLower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// FNV-1a over the folded key. An ASCII key folds to its ASCII lower case, so
// it is hashed without building the folded text.
uint32_t FoldedHash(std::string_view key) {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](char c) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  };
  if (IsAscii(key)) {
    for (char c : key) mix(AsciiLower(c));
  } else {
    for (char c : FoldKey(key)) mix(c);
  }
  return static_cast<uint32_t>(hash ^ (hash >> 32));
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
    const uint32_t hash = FoldedHash(members[member].key);
    ahead[member % kLookahead] = hash;
    __builtin_prefetch(&slots[hash & mask], 1);
  };
  for (int32_t member = 0; member < count && member < kLookahead; ++member) hash_ahead(member);
  for (int32_t member = 0; member < count; ++member) {
    const std::string_view key = members[member].key;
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
      if (slot.hash == hash && KeysMatch(members[slot.member].key, key)) break;
    }
  }
  return arena.New<KeyIndex>(KeyIndex(slots, mask, first_of_key, count));
}

int32_t KeyIndex::Find(std::string_view key, const ObjectMember* members) const {
  const int32_t guess = next_guess_;
  if (guess < count_ && IsFirstOfKey(guess) && KeysMatch(members[guess].key, key)) {
    next_guess_ = guess + 1;
    return guess;
  }
  const uint32_t hash = FoldedHash(key);
  for (uint32_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.member < 0) return -1;
    if (slot.hash == hash && KeysMatch(members[slot.member].key, key)) {
      next_guess_ = slot.member + 1;
      return slot.member;
    }
  }
}

}  // namespace ujson::detail
