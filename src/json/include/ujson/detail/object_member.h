// One member of an object: its key and its value, both owned by the document.
#pragma once

#include <cstdint>
#include <string_view>

namespace ujson {

class TZAbstractObject;

namespace detail {

class Arena;
class KeyIndex;

// A key's length, then its bytes: one copy serves every member of a
// document that has the same key.
using KeyRecord = uint32_t;

struct ObjectMember {
  const KeyRecord* key;
  const TZAbstractObject* value;

  std::string_view Key() const noexcept { return {reinterpret_cast<const char*>(key + 1), *key}; }
};

// What an object keeps before its members when it may need a key index, or
// when it owns the arena of its document: most objects need neither.
struct ObjectExtras {
  Arena* arena;
  mutable const KeyIndex* index;
};

}  // namespace detail
}  // namespace ujson
