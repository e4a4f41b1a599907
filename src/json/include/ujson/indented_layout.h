// The indented layout in one place: which containers break lines, and a walk
// over a value's layout, event by event, for every producer of indented text
// (the writer, line counts, line-by-line views) and any walk in text order.
//
// A container of two or more members or items puts each on a line of its own,
// one step further in, and its closing bracket on a line of its own; a
// container of one keeps its member on its own opening line, at its own
// indent; an empty container is written whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "json_array.h"
#include "json_object.h"
#include "values.h"

namespace ujson {

// Whether a container of this many members or items breaks its lines.
constexpr bool BreaksLines(int32_t members) noexcept { return members >= 2; }

// One step of the indented text of a value.
struct LayoutEvent {
  enum class Type : uint8_t {
    kOpen,    // a container with members: its opening bracket
    kMember,  // a member or item of the innermost open container; its value follows
    kValue,   // a scalar, an absent item or an empty container, written whole
    kClose,   // the closing bracket of the innermost open container
  };
  Type type;
  // Of value (kNull for an absent item).
  ValueKind kind;
  // kMember, kClose: a line break comes first (after a comma, for a member
  // past the first); level is then the new line's indent in steps.
  bool new_line;
  bool keyed;     // kMember: of an object, with key
  int32_t index;  // kMember: its position; kOpen: the members
  int64_t level;
  // kOpen, kClose: the container; kMember: its value; kValue: the value (nullptr if absent).
  const TZAbstractObject* value;
  std::string_view key;
};

// Walks a value's layout depth first, without recursion, so nesting is bounded
// by memory only. It is resumable: the caller takes as many events as it
// likes, does other work, and goes on. The value must outlive the walk.
class IndentedWalk {
 public:
  // A walk with nothing in it until EnterAt puts it inside a container.
  IndentedWalk() = default;
  // The walk of value's layout from its first event; no value is an absent one.
  explicit IndentedWalk(const TZAbstractObject* value) noexcept
      : root_(value),
        root_kind_(value == nullptr ? ValueKind::kNull : value->Kind()),
        root_left_(true) {}

  // The next event; false once the walk is over.
  bool Next(LayoutEvent& event);
  bool Done() const noexcept { return !root_left_ && stack_.empty(); }

  // After a kOpen: leaves that container unwalked, as if its lines (1 or
  // more) had been walked; no kClose follows for it.
  void SkipContainer(int64_t lines);

  // Puts the walk inside container, at member next (the count for its
  // closing bracket), as if the walk had come that far; to start deeper, enter
  // the containers in order, outermost first, each at the member after the
  // one that holds the next. Lines are counted from here.
  void EnterAt(const TZAbstractObject& container, int32_t next);

  // Line breaks passed so far: the walk stands on this line (0-based).
  int64_t LineBreaks() const noexcept { return line_breaks_; }
  // Open containers, and the position of the member each is in, outermost first.
  int32_t Depth() const noexcept { return static_cast<int32_t>(stack_.size()); }
  int32_t MemberAt(int32_t depth) const noexcept {
    return stack_[static_cast<std::size_t>(depth)].next - 1;
  }

 private:
  // An open container: exactly one of object and array is set.
  struct Frame {
    const TJSONObject* object;
    const TJSONArray* array;
    int32_t next;
    int32_t count;
    int64_t member_level;  // the indent of its members' lines
  };

  void Open(const TZAbstractObject* value, ValueKind kind, LayoutEvent& event);
  void Push(const TZAbstractObject& container, ValueKind kind, int32_t next);
  int64_t Level() const noexcept { return stack_.empty() ? 0 : stack_.back().member_level; }

  // The value whose events come next, when root_left_.
  const TZAbstractObject* root_ = nullptr;
  ValueKind root_kind_ = ValueKind::kNull;
  bool root_left_ = false;
  int64_t line_breaks_ = 0;
  std::vector<Frame> stack_;
};

// Inline: producers take an event per value, and most of it is then unused.
namespace detail {

inline ValueKind KindOf(const TZAbstractObject* value) noexcept {
  return value == nullptr ? ValueKind::kNull : value->Kind();
}

}  // namespace detail

inline bool IndentedWalk::Next(LayoutEvent& event) {
  if (root_left_) {
    root_left_ = false;
    Open(root_, root_kind_, event);
    return true;
  }
  if (stack_.empty()) return false;
  Frame& frame = stack_.back();
  const bool breaks = BreaksLines(frame.count);
  if (breaks) ++line_breaks_;
  if (frame.next == frame.count) {
    const TZAbstractObject* container =
        frame.object != nullptr ? static_cast<const TZAbstractObject*>(frame.object) : frame.array;
    const ValueKind kind = frame.object != nullptr ? ValueKind::kObject : ValueKind::kArray;
    event = {LayoutEvent::Type::kClose,
             kind,
             breaks,
             false,
             frame.count,
             frame.member_level - (breaks ? 1 : 0),
             container,
             {}};
    stack_.pop_back();
    return true;
  }
  const int32_t index = frame.next++;
  if (frame.object != nullptr) {
    root_ = frame.object->ValueAt(index);
    root_kind_ = detail::KindOf(root_);
    event = {LayoutEvent::Type::kMember, root_kind_, breaks, true, index, frame.member_level, root_,
             frame.object->KeyAt(index)};
  } else {
    root_ = frame.array->Find(index);
    // An array that knows its items' kind spares a virtual call per item.
    const ValueKind known = frame.array->ItemKind();
    root_kind_ = known != ValueKind::kAbstract ? known : detail::KindOf(root_);
    event = {LayoutEvent::Type::kMember, root_kind_, breaks, false, index,
             frame.member_level,         root_,      {}};
  }
  // The member's value comes next, as the walk's root does.
  root_left_ = true;
  return true;
}

inline void IndentedWalk::Open(const TZAbstractObject* value, ValueKind kind, LayoutEvent& event) {
  int32_t count = 0;
  if (kind == ValueKind::kObject) count = static_cast<const TJSONObject*>(value)->Count();
  if (kind == ValueKind::kArray) count = static_cast<const TJSONArray*>(value)->Count();
  if (count == 0) {
    event = {LayoutEvent::Type::kValue, kind, false, false, 0, Level(), value, {}};
    return;
  }
  event = {LayoutEvent::Type::kOpen, kind, false, false, count, Level(), value, {}};
  Push(*value, kind, 0);
}

inline void IndentedWalk::Push(const TZAbstractObject& container, ValueKind kind, int32_t next) {
  Frame frame{nullptr, nullptr, next, 0, Level()};
  if (kind == ValueKind::kObject) {
    frame.object = static_cast<const TJSONObject*>(&container);
    frame.count = frame.object->Count();
  } else {
    frame.array = static_cast<const TJSONArray*>(&container);
    frame.count = frame.array->Count();
  }
  if (BreaksLines(frame.count)) ++frame.member_level;
  stack_.push_back(frame);
}

}  // namespace ujson
