// The indented layout of a value in an indexed text, event by event: the same
// steps the library's IndentedWalk takes over parsed values, read from the
// text through the index, so that no value is made for a container.
#pragma once

#include <ujson/indented_layout.h>
#include <ujson/json_index.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantory {

// One step of the indented text, as LayoutEvent gives it for parsed values.
struct IndexedLayoutEvent {
  using Type = ujson::LayoutEvent::Type;
  Type type;
  // kOpen, kClose: the container is an object; kMember: the member has a key.
  bool object;
  // kMember, kClose: a line break comes first; level is then the new line's
  // indent in steps.
  bool new_line;
  std::size_t index;  // kMember: its position; kOpen: the members
  int64_t level;
  // kOpen, kClose: the container; kMember, kValue: the value.
  ujson::IndexedNode value;
  // kMember: where its key lies.
  ujson::IndexedMember member;
};

// Walks depth first without recursion, reading each container's members in
// turn (one step each). Resumable like IndentedWalk; the index must outlive it.
class IndexedLayoutWalk {
 public:
  explicit IndexedLayoutWalk(const ujson::JsonIndex& index) noexcept : index_(&index) {}
  IndexedLayoutWalk(const ujson::JsonIndex& index, ujson::IndexedNode value) noexcept
      : index_(&index), root_(value), root_left_(true) {}

  bool Next(IndexedLayoutEvent& event);
  bool Done() const noexcept { return !root_left_ && stack_.empty(); }

  // After a kOpen: leaves that container unwalked, as if its lines had been
  // walked; no kClose follows for it.
  void SkipContainer(int64_t lines);
  // Puts the walk inside container at member next (its count for the closing
  // bracket); deeper starts enter each container in order, outermost first.
  void EnterAt(ujson::IndexedNode container, std::size_t next);

  int64_t LineBreaks() const noexcept { return line_breaks_; }
  // Where in the text the walk has come to: the start of the last value it
  // reached (0 before it reached one).
  std::size_t Position() const noexcept {
    return root_.offset == ujson::IndexedNode::kSequenceRoot ? 0 : root_.offset;
  }

 private:
  struct Frame {
    ujson::IndexedNode container;
    bool object;
    std::size_t next;
    std::size_t count;
    int64_t member_level;
    // The member before next, when the walk read it: the next one is a step on.
    ujson::IndexedMember last;
    bool has_last;
  };

  void Open(ujson::IndexedNode value, IndexedLayoutEvent& event);
  void Push(ujson::IndexedNode container, bool object, std::size_t count, std::size_t next);
  int64_t Level() const noexcept { return stack_.empty() ? 0 : stack_.back().member_level; }

  const ujson::JsonIndex* index_;
  ujson::IndexedNode root_;
  bool root_left_ = false;
  int64_t line_breaks_ = 0;
  std::vector<Frame> stack_;
};

// The library's rule for when a container breaks its lines, for any count.
constexpr bool BreaksLines(std::size_t members) noexcept {
  return ujson::BreaksLines(static_cast<int32_t>(members < 2 ? members : 2));
}

// Whether a node is an object or an array.
bool IsContainer(const ujson::JsonIndex& index, ujson::IndexedNode node) noexcept;

}  // namespace vantory
