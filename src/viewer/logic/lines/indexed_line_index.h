// Line counts of the indented text of an indexed document's values, keyed by
// the containers' offsets and kept only where a count would be costly to repeat.
#pragma once

#include <ujson/json_index.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "lines/indexed_layout_walk.h"

namespace vantory {

// What IndentedLineIndex is for parsed values: one index serves every node of
// the document; a node's first count walks its subtree once (in slices, if
// asked), later counts and lookups below it are quick. Kept per large
// subtree: its lines, and for a container of many members every
// kMarkStride-th member's first line, so that line i of a million members is
// found by a short scan. Not thread-safe.
class IndexedLineIndex {
 public:
  // The index must outlive this.
  explicit IndexedLineIndex(const ujson::JsonIndex& index) noexcept : index_(index) {}

  const ujson::JsonIndex& Index() const noexcept { return index_; }

  // Lines of the value's indented text: 1 for a scalar or an empty container.
  int64_t Lines(ujson::IndexedNode value);
  // Counts ahead, asking keep_going every million values or so; false when it
  // said stop. What was counted before the stop stays.
  bool Prepare(ujson::IndexedNode value, const std::function<bool()>& keep_going);
  // The value's lines when they are known without a walk.
  std::optional<int64_t> KnownLines(ujson::IndexedNode value) const;
  // min(Lines(value), limit), walking no further than limit lines need.
  int64_t LinesUpTo(ujson::IndexedNode value, int64_t limit);
  // Counts the value's lines about `values` values a call; the lines once
  // done. One count is kept in progress: another value starts afresh.
  std::optional<int64_t> CountSome(ujson::IndexedNode value, int64_t values);
  // Lines of a container that the count in progress has reached, a lower
  // bound of its lines; 0 when that count is not inside it.
  int64_t LinesSeen(ujson::IndexedNode container);
  // Where in the text the count in progress has come to; 0 when none is.
  std::size_t CountPosition() const noexcept {
    return resumed_ ? resumed_count_.walk.Position() : 0;
  }

  // A member or item of a container, and the lines of the members before it
  // (without the container's own bracket lines). child is where it lies in
  // the text; it is meaningless for index == the container's count.
  struct Member {
    std::size_t index = 0;
    int64_t lines_before = 0;
    ujson::IndexedMember child;
  };
  // The member whose lines hold line (counted over the members' lines alone);
  // past the last member's lines, index is the member count. Counts no more
  // than the members up to the line.
  Member MemberAt(ujson::IndexedNode container, int64_t line);
  // Member `member` (0 to the count) of a container with the lines before it,
  // from the nearest kept mark or from `from` (a member at or before it, with
  // its lines before), whichever is nearer.
  Member MemberStart(ujson::IndexedNode container, std::size_t member,
                     std::optional<Member> from = std::nullopt);
  // The same, or nothing when members spanning more than max_bytes of text
  // would be counted first: a lookup the user waits for must not walk a
  // gigabyte, and once a count has kept the container's marks it is quick.
  std::optional<Member> MemberStartWithin(ujson::IndexedNode container, std::size_t member,
                                          std::optional<Member> from, std::size_t max_bytes);

  std::size_t KeptCount() const noexcept { return kept_.size(); }
  // Bytes held by the kept counts, for memory checks.
  std::size_t MemoryBytes() const noexcept;
  void Clear() noexcept;

  // Subtrees of fewer values than this are counted again when needed.
  static constexpr int64_t kKeptValues = 512;
  // Containers of at least kMarkedMembers members keep every kMarkStride-th
  // member's first line: as many marks as the index keeps checkpoints at its
  // usual step, and a member reached from a mark in as few steps.
  static constexpr std::size_t kMarkedMembers = 128;
  static constexpr std::size_t kMarkStride = 64;
  static constexpr std::size_t kFilterBits = std::size_t{1} << 16;

 private:
  struct Kept {
    int64_t lines;
    std::vector<int64_t> marks;  // members' lines before member m * kMarkStride
  };
  struct Pending {
    ujson::IndexedNode container;
    std::size_t count;
    int64_t first_line;  // the walk's line at its opening bracket
    int64_t values;      // values below it so far
    std::vector<int64_t> marks;
  };
  struct Counting {
    IndexedLayoutWalk walk;
    std::vector<Pending> stack;
  };
  struct Limits {
    int64_t values = INT64_MAX;
    int64_t lines = INT64_MAX;
    const std::function<bool()>* keep_going = nullptr;
  };

  Counting StartCount(ujson::IndexedNode value) const { return {{index_, value}, {}}; }
  // -1 when keep_going said stop.
  int64_t Count(ujson::IndexedNode container, const std::function<bool()>* keep_going = nullptr);
  std::optional<int64_t> Walk(Counting& counting, const Limits& limits);
  void Keep(Pending& counted, int64_t lines);
  const Kept* Find(ujson::IndexedNode container) const;
  const Pending* FindPending(ujson::IndexedNode container);
  // The marks kept for a container, or those its count in progress has left.
  const std::vector<int64_t>* MarksOf(ujson::IndexedNode container, bool& kept);

  const ujson::JsonIndex& index_;
  std::unordered_map<std::size_t, Kept> kept_;
  // The count that CountSome has in progress.
  std::optional<ujson::IndexedNode> resumed_;
  Counting resumed_count_{IndexedLayoutWalk(index_), {}};
  std::unordered_map<std::size_t, std::size_t> pending_at_;
  bool pending_indexed_ = false;
  // One bit per hash of a kept container's offset: most containers are not
  // kept, and this answers for them without a lookup.
  std::vector<uint64_t> maybe_kept_ = std::vector<uint64_t>(kFilterBits / 64, 0);
};

}  // namespace vantory
