// The indented layout read from an indexed text.
#include "lines/indexed_layout_walk.h"

#include <cassert>

namespace vantory {

using ujson::IndexedKind;
using ujson::IndexedNode;

// A node is a container by its kind alone, so an empty object or array counts too.
bool IsContainer(const ujson::JsonIndex& index, IndexedNode node) noexcept {
  const IndexedKind kind = index.Kind(node);
  return kind == IndexedKind::kObject || kind == IndexedKind::kArray;
}

// A pending root (the start value, or the value of a member just given) is opened first; otherwise
// the top frame gives its next member or, once all are given, its close. Each member or close step
// of a container that breaks lines adds one break, so LineBreaks stays one less than the lines
// begun.
bool IndexedLayoutWalk::Next(IndexedLayoutEvent& event) {
  if (root_left_) {
    root_left_ = false;
    Open(root_, event);
    return true;
  }
  if (stack_.empty()) return false;
  Frame& frame = stack_.back();
  const bool breaks = BreaksLines(frame.count);
  if (breaks) ++line_breaks_;
  // A close that breaks its line goes back one step, to the container's own indent.
  if (frame.next == frame.count) {
    event = {IndexedLayoutEvent::Type::kClose,      frame.object,    breaks, frame.count,
             frame.member_level - (breaks ? 1 : 0), frame.container, {}};
    stack_.pop_back();
    return true;
  }
  const std::size_t position = frame.next++;
  // Stepping from the member read last walks along the text; Child by position is used only for a
  // frame's first read member, such as member 40 after EnterAt.
  frame.last = frame.has_last ? index_->NextChild(frame.container, frame.last)
                              : index_->Child(frame.container, position);
  frame.has_last = true;
  root_ = frame.last.value;
  event = {IndexedLayoutEvent::Type::kMember,
           frame.object,
           breaks,
           position,
           frame.member_level,
           root_,
           frame.last};
  // The member's value comes next, as the walk's root does.
  root_left_ = true;
  return true;
}

// A scalar or empty container gives one kValue and pushes nothing; a container with members gives
// kOpen and a frame whose members follow.
void IndexedLayoutWalk::Open(IndexedNode value, IndexedLayoutEvent& event) {
  const IndexedKind kind = index_->Kind(value);
  const bool object = kind == IndexedKind::kObject;
  const std::size_t count = object || kind == IndexedKind::kArray ? index_->Count(value) : 0;
  if (count == 0) {
    event = {IndexedLayoutEvent::Type::kValue, object, false, 0, Level(), value, {}};
    return;
  }
  event = {IndexedLayoutEvent::Type::kOpen, object, false, count, Level(), value, {}};
  Push(value, object, count, 0);
}

void IndexedLayoutWalk::Push(IndexedNode container, bool object, std::size_t count,
                             std::size_t next) {
  // Members go one step deeper only when the container breaks its lines; a single member stays at
  // the container's level.
  const int64_t level = Level() + (BreaksLines(count) ? 1 : 0);
  stack_.push_back(Frame{container, object, next, count, level, {}, false});
}

// Adding lines - 1 breaks leaves LineBreaks as if the skipped events had run: a kept container of
// 5 lines adds 4.
void IndexedLayoutWalk::SkipContainer(int64_t lines) {
  assert(!stack_.empty() && stack_.back().next == 0);
  stack_.pop_back();
  line_breaks_ += lines - 1;
}

// No root is left pending, so the next Next gives member next of this container.
void IndexedLayoutWalk::EnterAt(IndexedNode container, std::size_t next) {
  assert(IsContainer(*index_, container));
  root_left_ = false;
  Push(container, index_->Kind(container) == IndexedKind::kObject, index_->Count(container), next);
}

}  // namespace vantory
