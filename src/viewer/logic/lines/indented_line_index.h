// Line counts of the indented text of a document's values, counted once and
// kept only for the containers whose count would be costly to repeat.
#pragma once

#include <ujson/indented_layout.h>
#include <ujson/values.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantory {

// The indented writer breaks lines the same way at every step and indent, so
// one index serves every node of a document. The first count of a node walks
// its whole subtree once; later counts and lookups below it are quick. Not
// thread-safe: it may be filled on a loading thread, then handed over.
class IndentedLineIndex {
 public:
  // Lines of the value's indented text: 1 for a scalar, an absent value or an
  // empty container.
  int64_t Lines(const ujson::TZAbstractObject* value);

  // Counts the value's lines ahead, as on a loading thread, asking keep_going
  // every million values or so; false when it said stop. What was counted
  // before the stop stays, exact.
  bool Prepare(const ujson::TZAbstractObject* value, const std::function<bool()>& keep_going);

  // The value's lines when they are known without a walk.
  std::optional<int64_t> KnownLines(const ujson::TZAbstractObject* value) const;
  // min(Lines(value), limit), walking no further than limit lines need.
  int64_t LinesUpTo(const ujson::TZAbstractObject* value, int64_t limit);
  // Counts the value's lines a slice at a time, about `values` values a call,
  // so that a large count can share the user-interface thread; the lines once
  // done. One count is kept in progress: another value starts afresh.
  std::optional<int64_t> CountSome(const ujson::TZAbstractObject* value, int64_t values);
  // Lines of a container that the count in progress has reached so far, a
  // lower bound of its lines; 0 when that count is not inside it. The lines
  // before that point are found as quickly as in a counted container.
  int64_t LinesSeen(const ujson::TZAbstractObject* container);

  // The member or item of a container (any count) whose lines hold the given
  // line, counted from 0 over its members' lines alone, without the lines of
  // its own brackets. Past the last member's lines, index is the member count.
  // A container not counted yet is not counted whole for it: only the members
  // up to the line are, from the marks the count in progress has left so far.
  struct Member {
    int32_t index;
    int64_t lines_before;  // the members' lines before it
  };
  Member MemberAt(const ujson::TZAbstractObject* container, int64_t line);
  // The members' lines before member (0 to the count) of a container, from
  // the nearest kept mark or from `from`, a member before it whose lines
  // before are known, whichever is nearer.
  int64_t LinesBefore(const ujson::TZAbstractObject* container, int32_t member,
                      Member from = {0, 0});

  // Containers whose counts are kept, for memory checks.
  std::size_t KeptCount() const noexcept { return kept_.size(); }
  void Clear() noexcept;
  // top replaces old_top, whose members it has first and more after them (a
  // followed sequence grew): old_top's count goes on with the new members
  // alone, and what was counted of its members stays.
  void Grow(const ujson::TZAbstractObject* old_top, const ujson::TZAbstractObject* top);

  // Subtrees of fewer values than this are counted again when needed.
  static constexpr int64_t kKeptValues = 512;
  // Containers with at least this many members also keep every kMarkStride-th
  // member's first line, so that a line is found without a scan of them all.
  static constexpr int32_t kMarkedMembers = 64;
  static constexpr int32_t kMarkStride = 32;
  static constexpr std::size_t kFilterBits = std::size_t{1} << 16;

 private:
  struct Kept {
    int64_t lines;
    std::vector<int64_t> marks;  // members' lines before member m * kMarkStride
  };
  // A container being counted.
  struct Pending {
    const ujson::TZAbstractObject* container;
    int32_t count;
    int64_t first_line;  // the walk's line at its opening bracket
    int64_t values;      // values below it so far
    std::vector<int64_t> marks;
  };
  // A count in progress: the layout's walk, and the containers it has open.
  struct Counting {
    ujson::IndentedWalk walk;
    std::vector<Pending> stack;
  };

  // Where a walk stops early; the count then holds where it stands.
  struct Limits {
    int64_t values = INT64_MAX;
    int64_t lines = INT64_MAX;  // lines seen, a lower bound of the count
    const std::function<bool()>* keep_going = nullptr;
  };
  // -1 when keep_going said stop.
  int64_t Count(const ujson::TZAbstractObject* container,
                const std::function<bool()>* keep_going = nullptr);
  // The lines of the value the count started at, or nothing when a limit stopped it.
  std::optional<int64_t> Walk(Counting& counting, const Limits& limits);
  void Keep(Pending& counted, int64_t lines);
  const Kept* Find(const ujson::TZAbstractObject* container) const;
  // Drops what was counted of this container itself, not of its members.
  void Forget(const ujson::TZAbstractObject* container);
  // The container in the count in progress, if that count is inside it.
  const Pending* FindPending(const ujson::TZAbstractObject* container);

  std::unordered_map<const ujson::TZAbstractObject*, Kept> kept_;
  // The count that CountSome has in progress.
  const ujson::TZAbstractObject* resumed_ = nullptr;
  Counting resumed_count_;
  // Where each container open in that count stands in its stack; made again
  // when first needed after the count moved.
  std::unordered_map<const ujson::TZAbstractObject*, std::size_t> pending_at_;
  bool pending_indexed_ = false;
  // One bit per hash of a kept container: most containers are not kept, and
  // this answers for them without a lookup in kept_.
  std::vector<uint64_t> maybe_kept_ = std::vector<uint64_t>(kFilterBits / 64, 0);
};

// Members or items of a container; 0 for a scalar or an absent value.
int32_t MemberCount(const ujson::TZAbstractObject* value) noexcept;
// The value of member (or item) index; nullptr for an absent item.
const ujson::TZAbstractObject* MemberValue(const ujson::TZAbstractObject* container,
                                           int32_t index) noexcept;

}  // namespace vantory
