// Builds the values of one document from JSON text, without recursion.
//
// The steps and the cursor moves are those of the recursive grammar (a value
// that opens a container is read by that container's parser, which reads
// values in turn), so positions and messages of errors are the same; only
// the nesting lives in frames_ instead of on the call stack.
#include "reader/document_parser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include <ujson/detail/text_cursor.h>
#include "reader/bare_token_chars.h"
#include "text/ascii.h"

namespace ujson::detail {

namespace {
constexpr std::string_view kObjectBegin = "A TJSONObject must begin with \"{\"";
constexpr std::string_view kObjectEnd = "A TJSONObject must end with \"}\"";
constexpr std::string_view kKeySeparator = "Expected a \":\" after a key";
constexpr std::string_view kObjectSeparator = "Expected a \",\" or \"}\"";
constexpr std::string_view kArrayBegin = "A TJSONArray must start with \"[\"";
constexpr std::string_view kArraySeparator = "Expected a \",\" or \"]\"";
constexpr std::string_view kTrailingText = "Unexpected text after the value";
constexpr std::string_view kNoValue = "The text holds no JSON value";
// Significant characters that cannot begin a value.
constexpr std::string_view kNoValueStart = ",:]}/\\;=";
// Lists up to this many bytes in all are kept for the thread's next document.
constexpr std::size_t kKeptScratchBytes = std::size_t{4} << 20;

thread_local ParserScratch spare_scratch;
thread_local bool spare_taken = false;

std::size_t CapacityBytes(const ParserScratch& scratch) noexcept {
  return scratch.frames.capacity() * sizeof(ParserFrame) +
         scratch.pending.members.capacity() * sizeof(ObjectMember) +
         scratch.pending.items.capacity_bytes() + scratch.buffer.capacity();
}

// The lower-case true, false or null that starts at start, with first, and
// ends where a bare token ends, with its end; nullptr for any other token,
// which the general token rules read. start is before end whenever first is
// a letter: only the text's own characters are letters.
const TZAbstractObject* ScanLiteral(char first, const char* start, const char* end,
                                    const char*& after) noexcept {
  const auto is = [start, end, &after](std::string_view word) {
    const auto size = static_cast<std::ptrdiff_t>(word.size());
    if (end - start < size || std::memcmp(start, word.data(), word.size()) != 0) return false;
    after = start + size;
    return after == end || !ContinuesBareToken(*after);
  };
  switch (first) {
    case 'n':
      return is("null") ? JsonNull : nullptr;
    case 't':
      return is("true") ? JsonTrue : nullptr;
    case 'f':
      return is("false") ? JsonFalse : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

// A nested parse (a tokenizer's caller reading inside another parse) finds the
// spare lists taken and starts empty ones of its own. The spare lists are used
// in place: a small document costs no moving of them in and out.
DocumentParser::DocumentParser(TextCursor& cursor, Arena& arena)
    : cursor_(cursor),
      uses_spare_(!spare_taken),
      scratch_(uses_spare_ ? spare_scratch : own_scratch_),
      placement_(arena, scratch_.pending, cursor.Remaining()) {
  if (uses_spare_) spare_taken = true;
  frames_.clear();
  scratch_.pending.members.clear();
  scratch_.pending.items.clear();
}

DocumentParser::~DocumentParser() {
  if (!uses_spare_) return;
  // Lists grown by a huge document are not kept for the next one.
  if (CapacityBytes(spare_scratch) > kKeptScratchBytes) spare_scratch = ParserScratch{};
  spare_taken = false;
}

ObjectContents DocumentParser::ParseObject() {
  if (cursor_.NextSignificant() != '{') throw cursor_.MakeParseErrorAtLastRead(kObjectBegin);
  OpenObject();
  Run();
  return outer_object_;
}

ArrayContents DocumentParser::ParseArray() {
  if (cursor_.NextSignificant() != '[') throw cursor_.MakeParseErrorAtLastRead(kArrayBegin);
  OpenArray();
  Run();
  return outer_array_;
}

DocumentContents DocumentParser::ParseDocument() {
  outermost_in_arena_ = true;
  if (AtEndOfText()) throw cursor_.MakeParseError(kNoValue);
  const TZAbstractObject* first = ParseTopValue();
  DocumentContents contents{first, false};
  if (!AtEndOfValues()) {
    placement_.AddItem(PendingItem::OfValue(first));
    do {
      CheckProgress();
      placement_.AddItem(PendingItem::OfValue(ParseTopValue()));
    } while (!AtEndOfValues());
    contents = {MakeSequence(), true};
  }
  if (progress_ != nullptr) {
    const std::size_t total = cursor_.Source().size();
    if (!(*progress_)(total, total)) throw ParseCancelled();
  }
  return contents;
}

const TZAbstractObject* DocumentParser::ParseTopValue() {
  const TZAbstractObject* value = nullptr;
  if (ReadValue(value)) return value;
  return Run();
}

// True when only blanks and comments are left; the cursor stays at the next
// significant character.
bool DocumentParser::AtEndOfText() {
  const char c = cursor_.NextSignificant();
  cursor_.StepBack();
  return c == '\0' && static_cast<std::size_t>(cursor_.Position()) > cursor_.Source().size();
}

// True at the end of the text. Another value must start on a line of its own,
// unless it is a container ({}{} is two objects): anything else that follows
// a value on its line is trailing text, not a value of its own ({"a":1} x is
// a fault, not an object and the string "x"). So is text that cannot begin a
// value, a NUL inside the text among it.
bool DocumentParser::AtEndOfValues() {
  const int32_t value_end = cursor_.Position();
  if (AtEndOfText()) return true;
  const char c = cursor_.ReadChar();
  cursor_.StepBack();
  const bool on_new_line = cursor_.Source()
                               .substr(static_cast<std::size_t>(value_end - 1),
                                       static_cast<std::size_t>(cursor_.Position() - value_end))
                               .find_first_of("\n\r") != std::string_view::npos;
  if (c == '\0' || kNoValueStart.find(c) != std::string_view::npos ||
      (!on_new_line && c != '{' && c != '[')) {
    throw cursor_.MakeParseError(kTrailingText);
  }
  return false;
}

const TZAbstractObject* DocumentParser::MakeSequence() {
  return placement_.MakeArray(placement_.PlaceItems(0));
}

void DocumentParser::ReportProgressTo(const ParseProgress& progress) noexcept {
  progress_ = &progress;
  next_report_ = std::min(cursor_.Position(), std::numeric_limits<int32_t>::max() - kProgressStep) +
                 kProgressStep;
}

void DocumentParser::ReportProgress() {
  if (progress_ == nullptr) {
    next_report_ = std::numeric_limits<int32_t>::max();
    return;
  }
  const std::size_t total = cursor_.Source().size();
  const std::size_t done =
      std::min<std::size_t>(static_cast<std::size_t>(cursor_.Position() - 1), total);
  if (!(*progress_)(done, total)) throw ParseCancelled();
  next_report_ = std::min(cursor_.Position(), std::numeric_limits<int32_t>::max() - kProgressStep) +
                 kProgressStep;
}

void DocumentParser::OpenObject() {
  frames_.push_back(
      {State::kMemberStart, static_cast<uint32_t>(placement_.MemberCount()), nullptr});
}

void DocumentParser::OpenArray() {
  frames_.push_back({State::kArrayStart, static_cast<uint32_t>(placement_.ItemCount()), nullptr});
}

const TZAbstractObject* DocumentParser::Run() {
  PendingItem closed{};
  bool delivering = false;
  for (;;) {
    CheckProgress();
    // Frame references die with the next push: each step returns right after one.
    Frame& frame = frames_.back();
    const Step step = delivering ? Deliver(frame, closed) : Resume(frame);
    delivering = false;
    if (step == Step::kContinue) continue;
    closed = CloseTop();
    if (frames_.empty()) return closed.value;
    delivering = true;
  }
}

DocumentParser::Step DocumentParser::Resume(Frame& frame) {
  switch (frame.state) {
    case State::kMemberStart:
      return StartMember(frame);
    case State::kArrayStart:
      return StartArray(frame);
    case State::kItemStart:
      return StartItem(frame);
    default:
      break;
  }
  // Not reached: a frame in another state waits for its open child, which is
  // above it, and is resumed through Deliver.
  return Step::kContinue;
}

DocumentParser::Step DocumentParser::Deliver(Frame& frame, const PendingItem& closed) {
  switch (frame.state) {
    case State::kKeyReady:
      frame.key = placement_.InternKey(closed.value->AsText());
      return AfterKey(frame);
    case State::kValueReady:
      return AfterMemberValue(frame, closed.value);
    default:
      return AfterItem(frame, closed);
  }
}

DocumentParser::Step DocumentParser::StartMember(Frame& frame) {
  const char c = cursor_.NextSignificant();
  if (c == '\0') throw cursor_.MakeParseErrorAtLastRead(kObjectEnd);
  if (c == '}') return Step::kClose;
  const TZAbstractObject* value = nullptr;
  if (!ReadMember(frame, c, value)) return Step::kContinue;
  return AfterMemberValue(frame, value);
}

DocumentParser::Step DocumentParser::AfterKey(Frame& frame) {
  const TZAbstractObject* value = nullptr;
  if (!ReadMemberValue(frame, value)) return Step::kContinue;
  return AfterMemberValue(frame, value);
}

bool DocumentParser::ReadMember(Frame& frame, char first, const TZAbstractObject*& value) {
  frame.state = State::kKeyReady;
  const KeyRecord* key = nullptr;
  if (!ReadKey(first, key)) return false;
  frame.key = key;
  return ReadMemberValue(frame, value);
}

bool DocumentParser::ReadMemberValue(Frame& frame, const TZAbstractObject*& value) {
  const char separator = cursor_.NextSignificant();
  if (separator == '=') {
    if (cursor_.ReadChar() != '>') cursor_.StepBack();
  } else if (separator != ':') {
    throw cursor_.MakeParseErrorAtLastRead(kKeySeparator);
  }
  frame.state = State::kValueReady;
  const char c = cursor_.NextSignificantPastSpace();
  if (c == '[') return ReadArrayValue(value);
  return ReadValueFrom(c, value);
}

// Members hold many empty arrays and short lists of ids: those are read
// without a frame of their own, as a number array inside an array is.
bool DocumentParser::ReadArrayValue(const TZAbstractObject*& value) {
  PendingItem array{};
  if (!ReadNumberArray(array)) return false;
  value = placement_.MakeArray(array.Contents());
  return true;
}

// Members with scalar values follow one another here without a return to
// Run, as array items do in AfterItem.
DocumentParser::Step DocumentParser::AfterMemberValue(Frame& frame, const TZAbstractObject* value) {
  for (;;) {
    placement_.AddMember(frame.key, value);
    const char c = cursor_.NextSignificant();
    if (c == '}') return Step::kClose;
    if (c != ',' && c != ';') throw cursor_.MakeParseErrorAtLastRead(kObjectSeparator);
    const char next = cursor_.NextSignificant();
    if (next == '}') return Step::kClose;
    if (next == '\0') throw cursor_.MakeParseErrorAtLastRead(kObjectEnd);
    CheckProgress();
    if (!ReadMember(frame, next, value)) return Step::kContinue;
  }
}

DocumentParser::Step DocumentParser::StartArray(Frame& frame) {
  if (cursor_.NextSignificant() == ']') return Step::kClose;
  cursor_.StepBack();
  return StartItem(frame);
}

DocumentParser::Step DocumentParser::StartItem(Frame& frame) {
  const char c = cursor_.NextSignificant();
  cursor_.StepBack();
  if (c == ',') return AfterItem(frame, PendingItem{});  // a left-out item
  frame.state = State::kItemReady;
  PendingItem item{};
  if (!ReadItemFrom(cursor_.NextSignificant(), item)) return Step::kContinue;
  return AfterItem(frame, item);
}

// Scalar items follow one another here without a return to Run: an array
// of numbers or strings is read in this one loop. A number goes to the list
// straight from the scan: an item built in memory first and read back whole
// would stall on its two halves.
DocumentParser::Step DocumentParser::AfterItem(Frame& frame, PendingItem item) {
  placement_.AddItem(item);
  for (;;) {
    const char c = cursor_.NextSignificant();
    if (c == ']') return Step::kClose;
    if (c != ',' && c != ';') throw cursor_.MakeParseErrorAtLastRead(kArraySeparator);
    const char next = cursor_.NextSignificant();
    if (next == ']') return Step::kClose;
    CheckProgress();
    if (next == ',') {  // a left-out item; its comma is read again as the separator
      cursor_.StepBack();
      placement_.AddItem(PendingItem{});
      continue;
    }
    ShortNumber number;
    if (ReadShortNumber(next, number)) {
      placement_.AddItem(placement_.ItemOfShortNumber(number));
      continue;
    }
    if (const TZAbstractObject* literal = ReadLiteral(next)) {
      placement_.AddItem(PendingItem::OfValue(literal));
      continue;
    }
    frame.state = State::kItemReady;
    PendingItem read{};
    if (!ReadItemFrom(next, read)) return Step::kContinue;
    placement_.AddItem(read);
  }
}

bool DocumentParser::ReadValue(const TZAbstractObject*& value) {
  return ReadValueFrom(cursor_.NextSignificant(), value);
}

bool DocumentParser::ReadValueFrom(char c, const TZAbstractObject*& value) {
  if (c == '"' || c == '\'') {
    value = placement_.MakeString(ReadString(c));
    return true;
  }
  if (c == '[') {
    OpenArray();
    return false;
  }
  if (c == '{') {
    OpenObject();
    return false;
  }
  ShortNumber number;
  if (ReadShortNumber(c, number)) {
    value = placement_.MakeItem(placement_.ItemOfShortNumber(number));
    return true;
  }
  if ((value = ReadLiteral(c)) != nullptr) return true;
  value = placement_.MakeScalar(cursor_.ReadBareToken(c));
  return true;
}

bool DocumentParser::ReadItemFrom(char c, PendingItem& item) {
  if (c == '[') return ReadNumberArray(item);
  if (c == '"' || c == '\'' || c == '{') {
    item = PendingItem{};
    return ReadValueFrom(c, item.value);
  }
  ShortNumber number;
  if (ReadShortNumber(c, number)) {
    item = placement_.ItemOfShortNumber(number);
    return true;
  }
  if (const TZAbstractObject* literal = ReadLiteral(c)) {
    item = PendingItem::OfValue(literal);
    return true;
  }
  const BareToken token = cursor_.ReadBareToken(c);
  if (token.kind == BareToken::Kind::kInteger) {
    item = PendingItem::OfInteger(token.integer);
  } else if (token.kind == BareToken::Kind::kDouble) {
    item = PendingItem::OfReal(token.real);
  } else {
    item = PendingItem::OfValue(placement_.MakeScalar(token));
  }
  return true;
}

// An array of short numbers inside an array (a vertex, a point) is read here
// without a frame of its own; the first few numbers are gathered on the stack
// and a short array is placed from there, without the item list. At anything
// else the general reader takes the array over, from the item where it
// stopped.
bool DocumentParser::ReadNumberArray(PendingItem& item) {
  GatheredNumbers gathered;
  const std::size_t base = placement_.ItemCount();
  bool listed = false;  // the items so far are on the item list instead
  const auto list_gathered = [&] {
    for (std::size_t i = 0; i < gathered.count; ++i) placement_.AddItem(gathered.items[i]);
    listed = true;
  };
  State resume = State::kArrayStart;
  char c = cursor_.NextSignificant();
  while (c != ']') {
    ShortNumber number;
    if (!ReadShortNumber(c, number)) {
      cursor_.StepBack();
      if (!listed) list_gathered();
      frames_.push_back({resume, static_cast<uint32_t>(base), nullptr});
      return false;
    }
    const PendingItem next = placement_.ItemOfShortNumber(number);
    if (!listed && !gathered.Add(next)) list_gathered();
    if (listed) placement_.AddItem(next);
    resume = State::kItemStart;
    c = cursor_.NextSignificant();
    if (c == ']') break;
    if (c != ',' && c != ';') throw cursor_.MakeParseErrorAtLastRead(kArraySeparator);
    CheckProgress();
    c = cursor_.NextSignificant();
  }
  item = PendingItem::OfArray(listed ? placement_.PlaceItems(base)
                                     : placement_.PlaceGathered(gathered));
  return true;
}

const TZAbstractObject* DocumentParser::ReadLiteral(char first) noexcept {
  const char* end = nullptr;
  const TZAbstractObject* literal = ScanLiteral(first, cursor_.LastRead(), cursor_.End(), end);
  if (literal != nullptr) cursor_.ResumeAt(end);
  return literal;
}

// The key is the AsText of the value read in the key's place; scalars give
// it without building the value.
bool DocumentParser::ReadKey(char c, const KeyRecord*& key) {
  if (c == '"' || c == '\'') {
    key = placement_.InternKey(ReadString(c));
    return true;
  }
  if (c == '[') {
    OpenArray();
    return false;
  }
  if (c == '{') {
    OpenObject();
    return false;
  }
  key = placement_.KeyOfScalar(cursor_.ReadBareToken(c));
  return true;
}

PendingItem DocumentParser::CloseTop() {
  const Frame frame = frames_.back();
  frames_.pop_back();
  const bool owner = frames_.empty() && !outermost_in_arena_;
  if (IsObjectFrame(frame)) {
    const ObjectContents contents = placement_.PlaceMembers(frame.scratch_base, owner);
    if (owner) {
      outer_object_ = contents;
      return PendingItem{};
    }
    return PendingItem::OfValue(placement_.MakeObject(contents));
  }
  const ArrayContents contents = placement_.PlaceItems(frame.scratch_base, owner);
  if (frames_.empty()) {
    if (outermost_in_arena_) return PendingItem::OfValue(placement_.MakeArray(contents));
    outer_array_ = contents;
    return PendingItem{};
  }
  if (frames_.back().state == State::kItemReady) return PendingItem::OfArray(contents);
  return PendingItem::OfValue(placement_.MakeArray(contents));
}

}  // namespace ujson::detail
