// The tree pane's nodes by number: those made, in the order they were made,
// and runs of numbers reserved for a container's children, whose nodes are
// made only when first read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "document/value_handle.h"

namespace vantory {

// 24 bytes: a gigabyte document can have millions of these made at once.
struct ElementNode {
  ValueHandle value;    // an object or array of the document
  int32_t parent = -1;  // node index; -1 for the top-level node
  int32_t source = -1;  // member or item index in the parent's value; -1 for the top level
  // The node's children are the nodes first_child .. first_child + child_count - 1,
  // once first_child is no longer kUnknown. Until then child_count remembers
  // whether any member gets a node: 1 or 0, or kUnknown before anyone asked.
  int32_t first_child = kUnknown;
  mutable int32_t child_count = kUnknown;

  static constexpr int32_t kUnknown = -1;
};
static_assert(sizeof(ElementNode) == 24);

// A reserved run costs nothing per child until a child is read: a JSON Lines
// file of millions of lines numbers them all at once. References to nodes
// stay valid while more are made or reserved.
class ElementNodes {
 public:
  // The value of a reserved node not yet read; its parent and source are set.
  static constexpr uint64_t kUnread = ValueHandle::kAbsent - 1;

  int32_t Size() const noexcept { return size_; }
  bool HasReserved() const noexcept { return !runs_.empty(); }
  // With nothing reserved every node is made, and found by its number alone.
  ElementNode& Made(int32_t id) { return made_[static_cast<std::size_t>(id)]; }
  ElementNode& At(int32_t id) { return runs_.empty() ? Made(id) : AtAmongRuns(id); }
  bool IsReserved(int32_t id) const noexcept;

  void Push(const ElementNode& node) {
    made_.push_back(node);
    ++size_;
  }
  // Numbers count children of parent, from Size() on; count is at most
  // INT32_MAX - Size(). Returns the first number.
  int32_t Reserve(int32_t parent, int32_t count);

 private:
  struct Run {
    int32_t first;
    int32_t count;
    int32_t parent;
    int32_t reserved_before;  // numbers reserved by the runs before this one
    std::vector<std::unique_ptr<ElementNode[]>> pages;  // made when one of theirs is read
  };
  static constexpr int32_t kPageNodes = 256;

  ElementNode& AtAmongRuns(int32_t id);
  // How many runs start at or before id: the last of them may hold it.
  std::size_t RunsUpTo(int32_t id) const noexcept;
  static ElementNode& InRun(Run& run, int32_t id);

  std::deque<ElementNode> made_;
  std::vector<Run> runs_;  // by first number
  int32_t size_ = 0;
};

}  // namespace vantory
