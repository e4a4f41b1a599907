// The one pass that builds a JsonIndex: reads strict JSON or JSON Lines text
// without recursion, validating it, and records the containers large enough
// to be worth it, with checkpoints into their children.
#pragma once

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

class StructuralScan {
 public:
  StructuralScan(std::string_view text, const JsonIndexOptions& options);
  StructuralScan(const StructuralScan&) = delete;
  StructuralScan& operator=(const StructuralScan&) = delete;

  StructuralScanResult Run();

 private:
  // An open container; the bottom frame stands for the top level.
  struct Frame {
    uint64_t begin;
    uint64_t count;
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

  void CheckMemory();
  [[gnu::always_inline]] inline void CheckProgress(const char* p);
  [[noreturn]] void Fail(const char* p) const;

  const char* const begin_;
  const char* const end_;
  const JsonIndexOptions& options_;
  const std::size_t step_;
  const std::size_t smallest_recorded_;
  const std::size_t memory_limit_;
  std::size_t next_report_;
  std::vector<Frame> frames_;
  std::vector<uint64_t> pending_;  // checkpoints of the open containers
  JsonIndex::Tables tables_;
  std::size_t first_value_ = 0;
};

}  // namespace ujson::detail
