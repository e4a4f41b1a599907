// Where the parser's values go in the document's arena: scalars, strings,
// shared keys, and the members and items of containers once they close.
//
// The parser reads the grammar and hands each value over as it is read; the
// members and items of open containers wait in the parser's scratch lists
// until their container closes, and are then placed in one block: numbers
// side by side, arrays of arrays side by side, anything else as pointers.
// Everything the parser calls per value is inline here, so that splitting
// the two costs no call.
#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/values.h>
#include "memory/arena.h"
#include "memory/key_pool.h"
#include "memory/segmented_stack.h"
#include "numbers/short_number.h"

namespace ujson::detail {

struct BareToken;

struct ObjectContents {
  const ObjectMember* members = nullptr;
  int32_t count = 0;
};

// What TJSONArray's private constructor takes: see there.
struct ArrayContents {
  const void* items = nullptr;
  int32_t count = 0;
  uint8_t stride = 0;
  ValueKind item_kind = ValueKind::kAbstract;
};

// An array item read but not yet placed: a value already built (nullptr for
// a left-out item), a number kept raw, or a closed array's contents, kept until
// the enclosing array closes, so that an array made only of numbers, or only
// of arrays, holds them side by side instead of a pointer to each.
struct PendingItem {
  enum class Kind : uint8_t { kValue, kInteger, kReal, kArray };

  static PendingItem OfValue(const TZAbstractObject* value) noexcept {
    PendingItem item{};
    item.value = value;
    return item;
  }
  static PendingItem OfInteger(int32_t integer) noexcept {
    PendingItem item{};
    item.integer = integer;
    item.kind = Kind::kInteger;
    return item;
  }
  static PendingItem OfReal(double real) noexcept {
    PendingItem item{};
    item.real = real;
    item.kind = Kind::kReal;
    return item;
  }
  static PendingItem OfArray(const ArrayContents& contents) noexcept {
    PendingItem item{};
    item.items = contents.items;
    item.count = contents.count;
    item.stride = contents.stride;
    item.item_kind = contents.item_kind;
    item.kind = Kind::kArray;
    return item;
  }
  ArrayContents Contents() const noexcept { return {items, count, stride, item_kind}; }

  // PendingItem{} is a left-out item.
  union {
    const TZAbstractObject* value;
    int32_t integer;
    double real;
    const void* items;  // kArray
  };
  int32_t count;        // kArray
  uint8_t stride;       // kArray
  ValueKind item_kind;  // kArray
  Kind kind;
};
static_assert(sizeof(PendingItem) == 16);

// The first numbers of an array, gathered before they are placed.
struct GatheredNumbers {
  static constexpr std::size_t kCapacity = 8;

  // False, nothing added, when the list is full or the item is not a raw number.
  bool Add(const PendingItem& item) noexcept {
    if (count == kCapacity || item.kind == PendingItem::Kind::kValue) return false;
    reals = reals || item.kind == PendingItem::Kind::kReal;
    integers = integers || item.kind == PendingItem::Kind::kInteger;
    items[count++] = item;
    return true;
  }

  PendingItem items[kCapacity];
  std::size_t count = 0;
  bool reals = false;
  bool integers = false;
};

// The members and items of the open containers, waiting for their close.
struct PendingValues {
  std::vector<ObjectMember> members;
  SegmentedStack<PendingItem> items;
};

class ValuePlacement {
 public:
  // text_length sizes the key pool.
  ValuePlacement(Arena& arena, PendingValues& pending, std::size_t text_length)
      : arena_(arena),
        keys_(arena, text_length),
        members_(pending.members),
        items_(pending.items) {}
  ValuePlacement(const ValuePlacement&) = delete;
  ValuePlacement& operator=(const ValuePlacement&) = delete;

  // The members and items of open containers, waiting for their close.
  std::size_t MemberCount() const noexcept { return members_.size(); }
  std::size_t ItemCount() const noexcept { return items_.size(); }
  void AddMember(const KeyRecord* key, const TZAbstractObject* value) {
    members_.push_back({key, value});
  }
  void AddItem(const PendingItem& item) { items_.push_back(item); }

  const KeyRecord* InternKey(std::string_view key) { return keys_.Intern(key); }
  // The key of a scalar read in a key's place: the AsText of its value,
  // without building the value.
  const KeyRecord* KeyOfScalar(const BareToken& token);

  const TZAbstractObject* MakeString(std::string_view text) {
    return String::PlaceAt(arena_.Allocate(String::PlacedSize(text.size()), alignof(String)), text);
  }
  const TZAbstractObject* MakeScalar(const BareToken& token);
  [[gnu::always_inline]] PendingItem ItemOfShortNumber(const ShortNumber& number) {
    if (number.is_real) return PendingItem::OfReal(number.real);
    if (number.integer >= std::numeric_limits<int32_t>::min() &&
        number.integer <= std::numeric_limits<int32_t>::max()) [[likely]] {
      return PendingItem::OfInteger(static_cast<int32_t>(number.integer));
    }
    return PendingItem::OfValue(MakeWideInteger(number.integer));
  }
  // The value of a raw number or of an array's contents.
  const TZAbstractObject* MakeItem(const PendingItem& item) {
    switch (item.kind) {
      case PendingItem::Kind::kInteger:
        return arena_.New<Integer>(item.integer);
      case PendingItem::Kind::kReal:
        return arena_.New<Double>(item.real);
      case PendingItem::Kind::kArray:
        return MakeArray(item.Contents());
      case PendingItem::Kind::kValue:
        break;
    }
    return item.value;
  }
  const TZAbstractObject* MakeArray(const ArrayContents& contents) {
    void* place = arena_.Allocate(sizeof(TJSONArray), alignof(TJSONArray));
    return ::new (place)
        TJSONArray(contents.items, contents.count, contents.stride, contents.item_kind);
  }
  const TZAbstractObject* MakeObject(const ObjectContents& contents) {
    void* place = arena_.Allocate(sizeof(TJSONObject), alignof(TJSONObject));
    return ::new (place) TJSONObject(contents.members, contents.count);
  }

  // Places the members from base on in the arena and drops them from the
  // list; an owner's block keeps room for the object's extras.
  ObjectContents PlaceMembers(std::size_t base, bool owner);
  // Places the items from base on in the arena and drops them from the list;
  // with owner_slot, a pointer's room is kept just before them.
  ArrayContents PlaceItems(std::size_t base, bool owner_slot = false);
  ArrayContents PlaceGathered(const GatheredNumbers& gathered) {
    ArrayContents contents{nullptr, static_cast<int32_t>(gathered.count), 0};
    if (gathered.count == 0) return contents;
    const std::size_t stride = gathered.reals ? sizeof(Double) : sizeof(Integer);
    char* block = static_cast<char*>(arena_.Allocate(stride * gathered.count, alignof(Double)));
    PlaceNumbers(block, stride, gathered.count,
                 [&gathered](std::size_t i) -> const PendingItem& { return gathered.items[i]; });
    contents.items = block;
    contents.stride = static_cast<uint8_t>(stride);
    if (!gathered.reals) contents.item_kind = ValueKind::kInteger;
    if (!gathered.integers) contents.item_kind = ValueKind::kDouble;
    return contents;
  }

 private:
  // Builds count numbers side by side from block on, stride bytes apart.
  template <typename ItemAt>
  static void PlaceNumbers(char* block, std::size_t stride, std::size_t count, ItemAt item_at) {
    for (std::size_t i = 0; i < count; ++i) {
      const PendingItem& item = item_at(i);
      if (item.kind == PendingItem::Kind::kInteger) {
        ::new (block + i * stride) Integer(item.integer);
      } else {
        ::new (block + i * stride) Double(item.real);
      }
    }
  }
  ObjectMember* AllocateMembers(std::size_t count, bool with_extras);
  const TZAbstractObject* MakeWideInteger(int64_t integer);
  const TZAbstractObject* MakeLongInteger(const BareToken& token);
  // A Double that keeps a 64-bit integer, its value in the arena beside it.
  template <typename Exact>
  const TZAbstractObject* MakeExact(Exact value) {
    return arena_.New<Double>(Double::BorrowedExact{}, arena_.New<Exact>(value));
  }

  Arena& arena_;
  KeyPool keys_;
  std::vector<ObjectMember>& members_;
  SegmentedStack<PendingItem>& items_;
  std::string key_text_;  // a scalar key's text, before it is interned
};

}  // namespace ujson::detail
