// Builds the values of one document from JSON text, without recursion.
//
// The grammar of objects and arrays is read with an explicit stack of open
// containers, so nesting depth is bounded by memory alone. Every value below
// the outermost container is placed in the document's arena.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <ujson/detail/text_cursor.h>
#include <ujson/json_document.h>
#include <ujson/json_object.h>
#include <ujson/values.h>
#include "memory/key_pool.h"
#include "memory/segmented_stack.h"
#include "numbers/short_number.h"
#include "reader/string_stops.h"

namespace ujson::detail {

class Arena;
struct BareToken;

enum class ParserState : uint8_t {
  kMemberStart,  // before a key or the closing brace
  kKeyReady,     // a container key has just been read
  kValueReady,   // a container member value has just been read
  kArrayStart,   // right after the opening bracket
  kItemStart,    // before an item
  kItemReady,    // a container item has just been read
};

// An open container: where its members or items start in the scratch lists.
struct ParserFrame {
  ParserState state;
  uint32_t scratch_base;
  const KeyRecord* key;
};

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

struct DocumentContents {
  const TZAbstractObject* root = nullptr;  // in the arena, or a shared constant
  bool is_sequence = false;
};

// The parser's working lists, kept by the thread between documents so that
// each parse does not grow them again from nothing.
struct ParserScratch {
  std::vector<ParserFrame> frames;
  std::vector<ObjectMember> members;
  SegmentedStack<PendingItem> items;
  std::string buffer;
};

class DocumentParser {
 public:
  DocumentParser(TextCursor& cursor, Arena& arena);
  ~DocumentParser();
  DocumentParser(const DocumentParser&) = delete;
  DocumentParser& operator=(const DocumentParser&) = delete;

  // Reads from the next significant character, which must open the container,
  // up to and including its closing character.
  ObjectContents ParseObject();
  ArrayContents ParseArray();
  // Reads every value up to the end of the text, all of them into the arena.
  DocumentContents ParseDocument();

  // From now on progress hears of the reading every kProgressStep bytes; it
  // must outlive the parse.
  void ReportProgressTo(const ParseProgress& progress) noexcept;
  static constexpr int32_t kProgressStep = 4 << 20;

 private:
  using State = ParserState;
  enum class Step : uint8_t { kContinue, kClose };

  using Frame = ParserFrame;

  static bool IsObjectFrame(const Frame& frame) noexcept {
    return frame.state == State::kMemberStart || frame.state == State::kKeyReady ||
           frame.state == State::kValueReady;
  }

  // Returns the outermost container once it closes (nullptr unless the
  // outermost containers go into the arena).
  const TZAbstractObject* Run();
  const TZAbstractObject* ParseTopValue();
  bool AtEndOfText();
  bool AtEndOfValues();
  const TZAbstractObject* MakeSequence();
  void CheckProgress() {
    if (cursor_.Position() >= next_report_) [[unlikely]]
      ReportProgress();
  }
  void ReportProgress();
  Step Resume(Frame& frame);
  Step Deliver(Frame& frame, const PendingItem& closed);

  Step StartMember(Frame& frame);
  Step AfterKey(Frame& frame);
  Step AfterMemberValue(Frame& frame, const TZAbstractObject* value);
  Step StartArray(Frame& frame);
  Step StartItem(Frame& frame);
  Step AfterItem(Frame& frame, PendingItem item);

  // Each returns false when the value is a container: its frame was pushed
  // and the value arrives through Deliver when it closes.
  // A member's key, its separator and its value, first being the key's first
  // significant character, just read; false also when the key is a container.
  bool ReadMember(Frame& frame, char first, const TZAbstractObject*& value);
  // From the separator after the key to the end of the value.
  bool ReadMemberValue(Frame& frame, const TZAbstractObject*& value);
  bool ReadValue(const TZAbstractObject*& value);
  // The same, c being the value's first significant character, just read.
  bool ReadValueFrom(char c, const TZAbstractObject*& value);
  bool ReadKey(char c, const KeyRecord*& key);
  // ReadValueFrom for an array item: a number stays raw.
  bool ReadItemFrom(char c, PendingItem& item);
  // A number of ShortNumber's shape whose first character, c, was just read;
  // false, the cursor unmoved, for any other token.
  [[gnu::always_inline]] bool ReadShortNumber(char c, ShortNumber& number) {
    if (!IsDigit(c) && c != '-') return false;
    const char* const end = ScanShortNumber(cursor_.LastRead(), cursor_.End(), number);
    if (end == nullptr) return false;
    cursor_.ResumeAt(end);
    return true;
  }
  [[gnu::always_inline]] PendingItem ItemOfShortNumber(const ShortNumber& number) {
    if (number.is_real) return PendingItem::OfReal(number.real);
    if (number.integer >= std::numeric_limits<int32_t>::min() &&
        number.integer <= std::numeric_limits<int32_t>::max()) [[likely]] {
      return PendingItem::OfInteger(static_cast<int32_t>(number.integer));
    }
    return PendingItem::OfValue(MakeWideInteger(number.integer));
  }
  const TZAbstractObject* MakeWideInteger(int64_t integer);
  // The content of a quoted string whose opening quote was just read; a
  // short plain one is found without the general reader.
  [[gnu::always_inline]] std::string_view ReadString(char quote) {
    if (quote == '"') {
      const char* const start = cursor_.LastRead() + 1;
      if (const char* const close = FindShortStringEnd(start, cursor_.End())) {
        cursor_.ResumeAt(close + 1);
        return {start, static_cast<std::size_t>(close - start)};
      }
    }
    return cursor_.ReadQuoted(quote, buffer_);
  }
  // The shared constant of a lower-case true, false or null whose first
  // character, first, was just read; nullptr, the cursor unmoved, for any
  // other token (and for the end of the text).
  const TZAbstractObject* ReadLiteral(char first) noexcept;
  bool ReadNumberArray(PendingItem& item);
  // A member's value that opens an array, its '[' just read.
  bool ReadArrayValue(const TZAbstractObject*& value);

  void OpenObject();
  void OpenArray();
  // Builds the container of the top frame and pops it; nullptr for the
  // outermost. An array inside an array stays as its contents.
  PendingItem CloseTop();
  const TZAbstractObject* MakeArray(const ArrayContents& contents);
  // Places the items from base on in the arena and drops them from the list;
  // with owner_slot, a pointer's room is kept just before them.
  ArrayContents PlaceItems(std::size_t base, bool owner_slot = false);
  ObjectMember* PlaceMembers(std::size_t count, bool with_extras);
  ArrayContents PlaceGathered(const GatheredNumbers& gathered);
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
  // The value of a raw number or of an array's contents.
  const TZAbstractObject* MakeItem(const PendingItem& item);

  const TZAbstractObject* MakeScalar(const BareToken& token);
  const TZAbstractObject* MakeString(std::string_view text);
  const TZAbstractObject* MakeLongInteger(const BareToken& token);
  // A Double that keeps a 64-bit integer, its value in the arena beside it.
  template <typename Exact>
  const TZAbstractObject* MakeExact(Exact value);
  const KeyRecord* KeyOfScalar(const BareToken& token);
  const KeyRecord* InternKey(std::string_view key) { return keys_.Intern(key); }

  TextCursor& cursor_;
  Arena& arena_;
  KeyPool keys_;
  ParserScratch scratch_;
  std::vector<Frame>& frames_ = scratch_.frames;
  std::vector<ObjectMember>& members_ = scratch_.members;
  SegmentedStack<PendingItem>& items_ = scratch_.items;
  std::string& buffer_ = scratch_.buffer;
  ObjectContents outer_object_;
  ArrayContents outer_array_;
  // A document's own top-level containers live in its arena as well.
  bool outermost_in_arena_ = false;
  const ParseProgress* progress_ = nullptr;
  int32_t next_report_ = std::numeric_limits<int32_t>::max();
};

}  // namespace ujson::detail
