// Reads the grammar of one document's JSON text, without recursion.
//
// Objects and arrays are read with an explicit stack of open containers, so
// nesting depth is bounded by memory alone. The values go to a ValuePlacement,
// which puts every value below the outermost container in the document's
// arena.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <ujson/detail/text_cursor.h>
#include <ujson/json_document.h>
#include "numbers/short_number.h"
#include "reader/string_stops.h"
#include "reader/value_placement.h"

namespace ujson::detail {

class Arena;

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

struct DocumentContents {
  const TZAbstractObject* root = nullptr;  // in the arena, or a shared constant
  bool is_sequence = false;
};

// The parser's working lists, kept by the thread between documents so that
// each parse does not grow them again from nothing.
struct ParserScratch {
  std::vector<ParserFrame> frames;
  PendingValues pending;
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

  TextCursor& cursor_;
  // The thread's kept lists, or lists of its own in a nested parse.
  bool uses_spare_;
  ParserScratch own_scratch_;
  ParserScratch& scratch_;
  std::vector<Frame>& frames_ = scratch_.frames;
  std::string& buffer_ = scratch_.buffer;
  ValuePlacement placement_;
  ObjectContents outer_object_;
  ArrayContents outer_array_;
  // A document's own top-level containers live in its arena as well.
  bool outermost_in_arena_ = false;
  const ParseProgress* progress_ = nullptr;
  int32_t next_report_ = std::numeric_limits<int32_t>::max();
};

}  // namespace ujson::detail
