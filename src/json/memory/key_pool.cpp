// The keys of one document, each kept once in its arena.
#include "memory/key_pool.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "memory/arena.h"

namespace ujson::detail {

namespace {

constexpr unsigned kTableBits = 11;

template <typename Word>
uint64_t Load(const char* bytes) noexcept {
  Word word;
  std::memcpy(&word, bytes, sizeof(Word));
  return word;
}

// The first and last eight bytes of a text, read without passing its end:
// together they hold every byte of a text of up to 16.
struct Ends {
  uint64_t head;
  uint64_t tail;

  static Ends Of(const char* bytes, std::size_t size) noexcept {
    if (size >= 8) return {Load<uint64_t>(bytes), Load<uint64_t>(bytes + size - 8)};
    if (size >= 4) return {Load<uint32_t>(bytes), Load<uint32_t>(bytes + size - 4)};
    if (size == 0) return {0, 0};
    const auto byte = [bytes](std::size_t i) {
      return uint64_t{static_cast<unsigned char>(bytes[i])};
    };
    return {byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16, 0};
  }
  bool operator==(const Ends&) const = default;
};

uint64_t HashOf(const Ends& ends, std::size_t size) noexcept {
  return (ends.head * 0x9E3779B97F4A7C15ULL) ^ (ends.tail * 0xC2B2AE3D27D4EB4FULL) ^
         (size * 0x165667B19E3779F9ULL);
}

bool Holds(const KeyRecord* record, std::string_view key, const Ends& ends) noexcept {
  const auto* bytes = reinterpret_cast<const char*>(record + 1);
  if (Ends::Of(bytes, key.size()) != ends) return false;
  return key.size() <= 16 || std::memcmp(bytes + 8, key.data() + 8, key.size() - 16) == 0;
}

}  // namespace

KeyPool::KeyPool(Arena& arena, std::size_t text_length) : arena_(arena) {
  if (text_length >= kSharedFromTextLength) {
    table_ = std::make_unique<Entry[]>(std::size_t{1} << kTableBits);
  }
}

KeyPool::~KeyPool() = default;

const KeyRecord* KeyPool::Intern(std::string_view key) {
  if (!table_ || key.size() > kLongestSharedKey) return Copy(key);
  const Ends ends = Ends::Of(key.data(), key.size());
  const uint64_t hash = HashOf(ends, key.size());
  Entry& entry = table_[hash >> (64 - kTableBits)];
  // The whole hash and the length are compared before the record is read:
  // a key seen once never costs a visit to its distant copy.
  if (entry.hash != hash || entry.record == nullptr || *entry.record != key.size() ||
      !Holds(entry.record, key, ends)) {
    entry = {Copy(key), hash};
  }
  return entry.record;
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
