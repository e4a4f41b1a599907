// The one pass that builds a JsonIndex: reads strict JSON or JSON Lines text
// without recursion, validating it, and records the containers large enough
// to be worth it, with checkpoints into their children.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <ujson/json_index.h>

namespace ujson::detail {

struct StructuralScanResult {
  JsonIndexOutcome::Stop stop = JsonIndexOutcome::Stop::kNone;
  std::size_t stop_offset = 0;
  JsonIndex::Tables tables;
  IndexedNode root;
  bool is_sequence = false;
};

// What a part scanned by another thread assumes of the text before it.
enum class PartStart : uint8_t { kArrayItem, kObjectMember, kTopLevelValue };

// A later part of the text, scanned on its own from a child's start to the
// closer of the container around it (or to the end, for top-level values).
struct ScannedPart {
  bool ok = false;
  std::size_t stop = 0;
  uint64_t count = 0;                 // children of the container around it
  uint64_t objects = 0;               // of them objects
  uint64_t arrays = 0;                // and arrays
  std::vector<uint64_t> checkpoints;  // its children's, counted from its first
  JsonIndex::Tables tables;           // parents kPartParent: the container around it
};

class PartWorker;

class StructuralScan {
 public:
  // The container around a part, in the part's own tables.
  static constexpr uint32_t kPartParent = JsonIndex::kNoParent - 1;

  // abandon, when given, stops the scan as cancelled once set, and progress
  // is not reported (another thread's part).
  StructuralScan(std::string_view text, const JsonIndexOptions& options,
                 const std::atomic<bool>* abandon = nullptr);
  StructuralScan(const StructuralScan&) = delete;
  StructuralScan& operator=(const StructuralScan&) = delete;

  // The whole text; with a worker, its part is taken over where it starts,
  // when the scan gets there in the state the part assumed.
  StructuralScanResult Run(PartWorker* worker = nullptr);
  ScannedPart ScanPart(std::size_t start, PartStart assumed);

 private:
  // An open container; the bottom frame stands for the top level.
  struct Frame {
    uint64_t begin;
    uint64_t count;
    uint64_t objects;          // children that are objects
    uint64_t arrays;           // and arrays
    uint64_t next_checkpoint;  // the count at which the next child is one
    uint32_t slot;             // its place in the container table
    uint32_t pending_base;     // where its checkpoints start in pending_
    bool is_object;
  };

  // The steps of the scan's loop are forced inline: left to the compiler,
  // each stayed a call per token, a third of the time on the records file.
  void ScanTopLevel();
  // Reads the value at p, containers whole; returns one past its end.
  const char* ScanValue(const char* p);
  [[gnu::always_inline]] inline void Open(const char* p, bool is_object);
  [[gnu::always_inline]] inline void Close(const char* p);
  // Counts a child starting at p; for an object reads its key and colon.
  // Returns where the child's value starts.
  [[gnu::always_inline]] inline const char* StartChild(const char* p);
  [[gnu::always_inline]] inline const char* ScanScalar(const char* p);
  [[gnu::always_inline]] inline const char* ScanString(const char* p);
  const char* ScanEscape(const char* p);
  [[gnu::always_inline]] inline const char* ScanNumber(const char* p);
  // A run of one digit or more.
  [[gnu::always_inline]] inline const char* ScanDigits(const char* p);
  const char* ScanLiteral(const char* p, std::string_view word);
  [[gnu::always_inline]] inline const char* SkipBlanks(const char* p) const noexcept;
  char At(const char* p) const noexcept { return p < end_ ? *p : '\0'; }
  std::size_t Offset(const char* p) const noexcept { return static_cast<std::size_t>(p - begin_); }

  // Takes the worker's part over at p, the start of a child of the top
  // frame; false, with nothing changed, when the part does not fit there.
  bool TakePart(const char* p);
  bool AtPartStart(const char* p) const noexcept { return Offset(p) == part_start_; }

  void CheckMemory();
  [[gnu::always_inline]] inline void CheckProgress(const char* p);
  [[noreturn]] void Fail(const char* p) const;

  const char* const begin_;
  const char* const end_;
  const JsonIndexOptions& options_;
  const std::size_t step_;
  const std::size_t smallest_recorded_;
  const std::size_t memory_limit_;
  const std::atomic<bool>* const abandon_;
  PartWorker* worker_ = nullptr;
  std::size_t part_start_ = ~std::size_t{0};
  std::size_t next_report_;
  std::vector<Frame> frames_;
  std::vector<uint64_t> pending_;  // checkpoints of the open containers
  JsonIndex::Tables tables_;
  std::size_t first_value_ = 0;
};

}  // namespace ujson::detail
