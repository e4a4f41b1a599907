// An index over strict JSON or JSON Lines text held elsewhere (a mapped file),
// for texts too large to parse into values: it records where containers are
// and lets a caller walk the text without making a value for every node.
//
// Build scans the text once, validating strict JSON as it goes (RFC 8259
// grammar; between top-level values a line break, as JSON Lines has). It
// stops at anything else (comments, single quotes, bare words, a trailing
// comma, any error) and says where, so that the caller parses the text in full
// instead and gets the user-facing message from that parse.
//
// What is kept, per container of at least smallest_recorded bytes: its byte
// range, its item or member count, its parent and the offset of every
// checkpoint_step-th child. Smaller containers and all leaves are read from
// the text when asked, which costs at most smallest_recorded bytes of scanning
// each; item i of a large container is found by scanning at most
// checkpoint_step items from a checkpoint.
//
// Nodes are byte offsets of a value's first character, so that a caller can
// keep them as compactly as it keeps the text. The index keeps a view of the
// text, which must outlive it and stay unchanged. Reading changes nothing, so
// several threads may read one index at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json_document.h"

namespace ujson {

enum class IndexedKind : uint8_t { kObject, kArray, kString, kNumber, kTrue, kFalse, kNull };

// A value in the indexed text, named by the offset of its first character. A
// sequence's root (several top-level values) has no character of its own and
// is kSequenceRoot.
struct IndexedNode {
  static constexpr std::size_t kSequenceRoot = ~std::size_t{0};
  std::size_t offset = 0;
  friend bool operator==(IndexedNode, IndexedNode) = default;
};

// A child of a container: an object member's key (the offset of its opening
// quote) and value; in an array or a sequence the key is kNoKey.
struct IndexedMember {
  static constexpr std::size_t kNoKey = ~std::size_t{0};
  std::size_t key = kNoKey;
  IndexedNode value;
};

// One step of a path from the root: a container and which of its children.
struct IndexedStep {
  IndexedNode container;
  std::size_t index = 0;
  IndexedMember member;
};

// How many children of a container are themselves objects, and arrays.
struct ContainerChildren {
  std::size_t objects = 0;
  std::size_t arrays = 0;
  friend bool operator==(const ContainerChildren&, const ContainerChildren&) = default;
};

struct JsonIndexOptions {
  // A checkpoint every this many children of a recorded container.
  std::size_t checkpoint_step = 64;
  // Containers shorter than this are not recorded, only scanned when asked.
  std::size_t smallest_recorded = 512;
  // The index gives up (kTooLarge) when its tables and open containers would
  // need more than this; 0 means 0.3 times the text, and at least 1 MB.
  std::size_t memory_limit = 0;
  // Hears of the scan every few megabytes; returning false stops it.
  ParseProgress progress;
  // With 2, a text of parallel_from bytes or more is scanned in two parts at
  // once where a line break near its middle allows it: a second thread scans
  // from there, and the main scan takes its part over on reaching it.
  std::size_t threads = 1;
  std::size_t parallel_from = std::size_t{16} << 20;
  // Hears from the second thread, every few megabytes, of a range [from, to)
  // of its part that it has read and will not read again, so that a mapped
  // file can let those pages go as it does behind the main scan's progress.
  std::function<void(std::size_t from, std::size_t to)> part_read = {};
};

class JsonIndex;

// What Build made: an index, or why not and at which byte.
struct JsonIndexOutcome {
  enum class Stop : uint8_t { kNone, kNotStrict, kTooLarge, kCancelled };
  std::unique_ptr<JsonIndex> index;
  Stop stop = Stop::kNone;
  std::size_t stop_offset = 0;
};

class JsonIndex {
 public:
  static JsonIndexOutcome Build(std::string_view text, const JsonIndexOptions& options = {});

  JsonIndex(const JsonIndex&) = delete;
  JsonIndex& operator=(const JsonIndex&) = delete;
  ~JsonIndex();

  std::string_view Text() const noexcept { return text_; }
  // Several top-level values: the root is an array of them, as for
  // TJSONDocument.
  bool IsSequence() const noexcept { return is_sequence_; }
  IndexedNode Root() const noexcept { return root_; }

  IndexedKind Kind(IndexedNode node) const noexcept;
  // Items or members of a container; 0 for a leaf.
  std::size_t Count(IndexedNode node) const;
  // A recorded container's (or a sequence's) object and array children, at
  // once; nothing for a container that is not recorded: it is short enough to
  // walk.
  std::optional<ContainerChildren> ChildContainers(IndexedNode container) const noexcept;
  // Child index of a container, index below Count.
  IndexedMember Child(IndexedNode container, std::size_t index) const;
  // The child after child, which must not be the container's last: rows in
  // turn cost one step each, where Child may step over up to
  // checkpoint_step of them.
  IndexedMember NextChild(IndexedNode container, const IndexedMember& child) const;
  // The exact text of a value (a sequence root: the whole text).
  std::string_view ValueText(IndexedNode node) const;
  // A member's key as written, without its quotes and escapes unresolved.
  std::string_view KeyText(const IndexedMember& member) const;
  // The key as the library reads it, escapes resolved.
  std::string Key(const IndexedMember& member) const;
  // A value read by the library's parser from its text: Root() of the result
  // is the value. Meant for leaves; a container is read whole.
  std::unique_ptr<TJSONDocument> ReadValue(IndexedNode node) const;
  // The steps from the root to the innermost member or item whose text (key
  // included) holds the byte at offset, as a find hit needs to name its node;
  // no steps when only the root holds it. Each step scans at most
  // checkpoint_step children.
  std::vector<IndexedStep> PathTo(std::size_t offset) const;

  // Bytes held by the index's tables, and how many containers it recorded.
  std::size_t MemoryBytes() const noexcept;
  std::size_t RecordedContainers() const noexcept;
  // Parts the scan was made of: 1, or 2 when a second thread's was taken.
  std::size_t Parts() const noexcept { return tables_.joins.size() + 1; }

  // One recorded container. Public for the builder; callers use the functions
  // above.
  struct Container {
    uint64_t begin;        // offset of its bracket or brace
    uint64_t end;          // one past its closing one
    uint64_t count;        // items or members
    uint32_t parent;       // index of the enclosing recorded container, or kNoParent
    uint32_t checkpoints;  // index of its first checkpoint
    uint64_t objects = 0;  // children that are objects
    uint64_t arrays = 0;   // children that are arrays
  };
  static constexpr uint32_t kNoParent = ~uint32_t{0};

  // Where a part scanned by another thread joins a container: from its
  // first_index-th child on, the checkpoints count from that child.
  struct Join {
    uint64_t container;           // its offset (kSequenceRoot for the top level)
    uint64_t first_index;         // the part's first child
    uint64_t first_offset;        // where that child starts
    uint64_t checkpoints_before;  // the container's checkpoints before it
  };

  struct Tables {
    std::vector<Container> containers;  // in the order they open, so by begin
    std::vector<uint64_t> checkpoints;  // per container, its children step, 2 step, ...
    Container sequence{};               // the top level, as a container of its values
    std::vector<Join> joins;
  };

 private:
  JsonIndex(std::string_view text, Tables tables, std::size_t checkpoint_step, IndexedNode root,
            bool is_sequence) noexcept;

  const Container* RecordOf(IndexedNode node) const noexcept;
  const Join* JoinOf(IndexedNode container) const noexcept;
  // Offset of the first child of a container, or of its end.
  std::size_t FirstChild(IndexedNode container) const;
  std::size_t ValueEnd(std::size_t offset) const;
  // Where to start looking for the child that holds offset: the last
  // checkpoint at or before it, and that child's index.
  std::pair<std::size_t, std::size_t> NearestChild(IndexedNode container, std::size_t offset) const;
  // Where the child after the one at pos starts, or the container's end.
  std::size_t FollowingChild(std::size_t pos, bool is_object) const;

  std::string_view text_;
  Tables tables_;
  std::size_t checkpoint_step_;
  IndexedNode root_;
  bool is_sequence_;
};

}  // namespace ujson
