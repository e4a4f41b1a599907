// The keys of one document, each kept once in its arena.
#include "key_pool.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "arena.h"

namespace ujson::detail {

namespace {

constexpr unsigned kTableBits = 12;

uint64_t Load(const char* bytes, std::size_t size) noexcept {
  uint64_t word = 0;
  std::memcpy(&word, bytes, size);
  return word;
}

// Mixes the first and last eight bytes (or fewer) with the length: keys
// that differ only in their middle share a slot, and merely take turns in it.
std::size_t SlotOf(std::string_view key) noexcept {
  const std::size_t size = key.size();
  const uint64_t head = Load(key.data(), size < 8 ? size : 8);
  const uint64_t tail = size > 8 ? Load(key.data() + size - 8, 8) : 0;
  const uint64_t mixed = (head * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^
                         (size * 0x165667B19E3779F9ULL);
  return static_cast<std::size_t>(mixed >> (64 - kTableBits));
}

bool Holds(const KeyRecord* record, std::string_view key) noexcept {
  return record != nullptr && *record == key.size() &&
         std::memcmp(record + 1, key.data(), key.size()) == 0;
}

}  // namespace

KeyPool::KeyPool(Arena& arena, std::size_t text_length) : arena_(arena) {
  if (text_length >= kSharedFromTextLength) {
    table_ = std::make_unique<const KeyRecord*[]>(std::size_t{1} << kTableBits);
  }
}

KeyPool::~KeyPool() = default;

const KeyRecord* KeyPool::Intern(std::string_view key) {
  if (!table_ || key.size() > kLongestSharedKey) return Copy(key);
  const KeyRecord*& slot = table_[SlotOf(key)];
  if (!Holds(slot, key)) slot = Copy(key);
  return slot;
}

const KeyRecord* KeyPool::Copy(std::string_view key) {
  if (key.size() > UINT32_MAX) throw std::length_error("key too long");
  auto* record =
      static_cast<KeyRecord*>(arena_.Allocate(sizeof(KeyRecord) + key.size(), alignof(KeyRecord)));
  *record = static_cast<KeyRecord>(key.size());
  if (!key.empty()) std::memcpy(record + 1, key.data(), key.size());
  return record;
}

}  // namespace ujson::detail
