// The keys of one document, each kept once in its arena.
//
// Documents repeat a handful of keys across millions of objects. A small
// direct-mapped table remembers the latest copy of each short key; a key it
// does not hold is copied as before, so no key text can make it slow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <ujson/detail/object_member.h>

namespace ujson::detail {

class Arena;

class KeyPool {
 public:
  // Sharing pays only for a text long enough to repeat its keys; a short
  // one is spared the table.
  KeyPool(Arena& arena, std::size_t text_length);
  KeyPool(const KeyPool&) = delete;
  KeyPool& operator=(const KeyPool&) = delete;
  ~KeyPool();

  // A record of the key in the arena, shared with an earlier equal key
  // where the table still holds it.
  const KeyRecord* Intern(std::string_view key);

  static constexpr std::size_t kSharedFromTextLength = 64 * 1024;
  static constexpr std::size_t kLongestSharedKey = 64;

 private:
  const KeyRecord* Copy(std::string_view key);

  struct Entry {
    const KeyRecord* record;
    uint64_t hash;
  };

  Arena& arena_;
  std::unique_ptr<Entry[]> table_;
};

}  // namespace ujson::detail
