// The validating pass that builds a JsonIndex.
#include "index/structural_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "index/part_worker.h"
#include "scan/kernels.h"

namespace ujson::detail {
namespace {

using Stop = JsonIndexOutcome::Stop;

// Thrown inside the scan only, caught by Run: a stop happens once per text.
struct Stopped {
  // The kind of stop; Run copies it and the offset into its result, while ScanPart drops both and
  // leaves part.ok false.
  Stop stop;
  // Byte offset into the whole text: for kTooLarge the start of the innermost open container,
  // otherwise the position being read when the stop was found.
  std::size_t offset;
};

// Memory, cancellation and a passed part start are checked only when the scan crosses this stride,
// so they are noticed up to 4 MiB late.
constexpr std::size_t kProgressStep = std::size_t{4} << 20;
// What a part's scan keeps behind it when it says what it has read.
constexpr std::size_t kKeptBehind = std::size_t{1} << 20;
// Floor of the default limit, so even a tiny text may build 1 MiB of tables.
constexpr std::size_t kLeastMemoryLimit = std::size_t{1} << 20;

bool IsBlank(char c) noexcept { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) noexcept {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The bytes where a string's fast run must stop: its closing quote, an escape, or a control byte,
// which strict JSON forbids unescaped.
bool IsStrictStringStop(char c) noexcept {
  return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 32;
}

// An explicit limit wins; zero means 30% of the text, at least 1 MiB: a 100 MiB text gets 30 MiB.
// Dividing first keeps the product from overflowing.
std::size_t MemoryLimit(const JsonIndexOptions& options, std::size_t text_size) {
  if (options.memory_limit != 0) return options.memory_limit;
  return std::max(kLeastMemoryLimit, text_size / 10 * 3);
}

}  // namespace

// step_ is clamped to 1 so next_checkpoint always moves forward, and next_report_ starts one
// stride in, so the first check comes at 4 MiB.
StructuralScan::StructuralScan(std::string_view text, const JsonIndexOptions& options,
                               const std::atomic<bool>* abandon)
    : begin_(text.data()),
      end_(text.data() + text.size()),
      options_(options),
      step_(std::max<std::size_t>(options.checkpoint_step, 1)),
      smallest_recorded_(options.smallest_recorded),
      memory_limit_(MemoryLimit(options, text.size())),
      abandon_(abandon),
      next_report_(kProgressStep) {}

// Any stop thrown inside becomes a result with no tables; on success the bottom frame's counts
// become the sequence record spanning the whole text.
StructuralScanResult StructuralScan::Run(PartWorker* worker) {
  StructuralScanResult result;
  worker_ = worker;
  // part_start_ stays all-ones without a worker, an offset the scan never reaches.
  if (worker != nullptr) part_start_ = worker->Start();
  try {
    ScanTopLevel();
  } catch (const Stopped& stopped) {
    result.stop = stopped.stop;
    result.stop_offset = stopped.offset;
    return result;
  }
  // Only the top level is open now, so the pending checkpoints are its own.
  const Frame& top = frames_.front();
  // The sequence's checkpoints start at the current end of the table, which is where the pending
  // ones are appended next.
  tables_.sequence = {0,
                      Offset(end_),
                      top.count,
                      JsonIndex::kNoParent,
                      static_cast<uint32_t>(tables_.checkpoints.size()),
                      top.objects,
                      top.arrays};
  tables_.checkpoints.insert(tables_.checkpoints.end(), pending_.begin(), pending_.end());
  tables_.containers.shrink_to_fit();
  tables_.checkpoints.shrink_to_fit();
  // More than one top-level value makes a sequence root; otherwise the root is the single value's
  // offset.
  result.is_sequence = top.count > 1;
  result.root = {result.is_sequence ? IndexedNode::kSequenceRoot : first_value_};
  result.tables = std::move(tables_);
  if (options_.progress) options_.progress(Offset(end_), Offset(end_));
  return result;
}

// The bottom frame stands for the container the part assumes, with kPartParent as its slot so
// TakePart can relink its children; any stop, abandonment included, returns ok false.
ScannedPart StructuralScan::ScanPart(std::size_t start, PartStart assumed) {
  ScannedPart part;
  const bool is_object = assumed == PartStart::kObjectMember;
  frames_.push_back({start, 0, 0, 0, step_ + 1, kPartParent, 0, is_object});
  const char* p = begin_ + start;
  try {
    for (;;) {
      CheckProgress(p);
      const char* const after = ScanValue(StartChild(p));
      p = SkipBlanks(after);
      // Top-level values run to the end of text, each followed by a line break.
      if (assumed == PartStart::kTopLevelValue) {
        if (p == end_) break;
        if (std::find_if(after, p, [](char c) { return c == '\n' || c == '\r'; }) == p) Fail(p);
        continue;
      }
      // The part ends on the assumed container's closer and stops there without consuming it, so
      // the main scan resumes at that closer and closes the frame itself.
      if (At(p) == (is_object ? '}' : ']')) break;
      if (At(p) != ',') Fail(p);
      p = SkipBlanks(p + 1);
    }
  } catch (const Stopped&) {
    return part;
  }
  part.ok = true;
  part.stop = Offset(p);
  part.count = frames_.front().count;
  part.objects = frames_.front().objects;
  part.arrays = frames_.front().arrays;
  // All inner frames are closed here, so pending_ holds only the bottom frame's checkpoints.
  part.checkpoints = std::move(pending_);
  part.tables = std::move(tables_);
  return part;
}

// Waits for the worker, then checks the guess: top-level values need only the bottom frame open;
// members and items need the innermost container to be an object or an array to match. part_start_
// is cleared either way, so a part is considered once.
bool StructuralScan::TakePart(const char* p) {
  const ScannedPart& part = worker_->Wait();
  Frame& frame = frames_.back();
  const PartStart assumed = worker_->Assumed();
  const bool fits =
      assumed == PartStart::kTopLevelValue
          ? frames_.size() == 1
          : frames_.size() > 1 && frame.is_object == (assumed == PartStart::kObjectMember);
  part_start_ = ~std::size_t{0};
  if (!part.ok || !fits) return false;
  const auto container_base = static_cast<uint32_t>(tables_.containers.size());
  const auto checkpoint_base = static_cast<uint32_t>(tables_.checkpoints.size());
  // The part's tables count from zero, so each container moves up by what is recorded already:
  // with 40 containers present, parent 3 becomes 43. Children of the assumed container get the
  // real frame's slot.
  for (JsonIndex::Container container : part.tables.containers) {
    container.parent =
        container.parent == kPartParent ? frame.slot : container.parent + container_base;
    container.checkpoints += checkpoint_base;
    tables_.containers.push_back(container);
  }
  tables_.checkpoints.insert(tables_.checkpoints.end(), part.tables.checkpoints.begin(),
                             part.tables.checkpoints.end());
  // The join names the container by its start (or the sequence root), the children before the
  // part, the byte offset, and how many of the frame's own checkpoints precede the part's.
  const uint64_t container = frames_.size() == 1 ? IndexedNode::kSequenceRoot : frame.begin;
  tables_.joins.push_back(
      {container, frame.count, Offset(p), pending_.size() - frame.pending_base});
  // The part's checkpoints belong to this frame and follow its own, so Close copies them in text
  // order.
  pending_.insert(pending_.end(), part.checkpoints.begin(), part.checkpoints.end());
  frame.count += part.count;
  frame.objects += part.objects;
  frame.arrays += part.arrays;
  // The merged tables may push past the limits.
  CheckMemory();
  return true;
}

void StructuralScan::ScanTopLevel() {
  // The bottom frame has no parent slot and is never an object; empty or all-blank text is not
  // strict.
  frames_.push_back({0, 0, 0, 0, step_ + 1, JsonIndex::kNoParent, 0, false});
  const char* p = SkipBlanks(begin_);
  if (p == end_) Fail(p);
  first_value_ = Offset(p);
  for (;;) {
    CheckProgress(p);
    // A part taken here is top-level values running to the end of text, so nothing is left to
    // scan.
    if (AtPartStart(p) && TakePart(p)) return;
    // Its return value is p, since the bottom frame is not an object.
    StartChild(p);
    const char* const after = ScanValue(p);
    p = SkipBlanks(after);
    if (p == end_) return;
    // JSON Lines: one value per line. Values on one line would be read by the
    // full parser as one bare word when the first is a number or keyword.
    if (std::find_if(after, p, [](char c) { return c == '\n' || c == '\r'; }) == p) Fail(p);
  }
}

// Walks without recursion: depth is the frame count on entry, and the value ends when the frames
// fall back to it. Openers push a frame and go straight to the first child; after each scalar or
// closed container, the inner loop closes frames or moves past a comma.
const char* StructuralScan::ScanValue(const char* p) {
  const std::size_t depth = frames_.size();
  for (;;) {
    const char c = At(p);
    if (c == '{' || c == '[') {
      Open(p, c == '{');
      p = SkipBlanks(p + 1);
      // An empty container closes at once with a count of zero.
      if (At(p) == (c == '{' ? '}' : ']')) {
        Close(p);
        ++p;
      } else if (AtPartStart(p) && TakePart(p)) {
        // p jumps to the part's stop, the container's closer, and the loop below closes it.
        p = begin_ + worker_->Wait().stop;
      } else {
        p = StartChild(p);
        continue;
      }
    } else {
      p = ScanScalar(p);
    }
    // Close what ends here, then go on to the next child.
    for (;;) {
      // A scalar at entry depth returns at once.
      if (frames_.size() == depth) return p;
      CheckProgress(p);
      p = SkipBlanks(p);
      const Frame& frame = frames_.back();
      const char next = At(p);
      if (next == ',') {
        p = SkipBlanks(p + 1);
        if (AtPartStart(p) && TakePart(p)) {
          p = begin_ + worker_->Wait().stop;
          continue;
        }
        p = StartChild(p);
        break;
      }
      // Anything else after a child, end of text included (read as '\0'), is not strict.
      if (next != (frame.is_object ? '}' : ']')) Fail(p);
      Close(p);
      ++p;
    }
  }
}

// The slot is reserved with an end and counts of zero until Close fills them, and pending_base
// marks where this container's checkpoints begin.
void StructuralScan::Open(const char* p, bool is_object) {
  Frame& parent = frames_.back();
  parent.objects += is_object ? 1 : 0;
  parent.arrays += is_object ? 0 : 1;
  const auto slot = static_cast<uint32_t>(tables_.containers.size());
  tables_.containers.push_back({Offset(p), 0, 0, parent.slot, 0});
  frames_.push_back(
      {Offset(p), 0, 0, 0, step_ + 1, slot, static_cast<uint32_t>(pending_.size()), is_object});
  CheckMemory();
}

void StructuralScan::Close(const char* p) {
  const Frame& frame = frames_.back();
  const std::size_t end = Offset(p) + 1;
  // end is one past the closer: with smallest_recorded_ 64, an array spanning 5 bytes is dropped.
  if (end - frame.begin >= smallest_recorded_) {
    JsonIndex::Container& record = tables_.containers[frame.slot];
    record.end = end;
    record.count = frame.count;
    record.objects = frame.objects;
    record.arrays = frame.arrays;
    record.checkpoints = static_cast<uint32_t>(tables_.checkpoints.size());
    tables_.checkpoints.insert(tables_.checkpoints.end(), pending_.begin() + frame.pending_base,
                               pending_.end());
  } else {
    // Everything inside a short container is shorter still, so its slot is the last.
    tables_.containers.pop_back();
  }
  // Either way the closed frame's checkpoints leave pending_.
  pending_.resize(frame.pending_base);
  frames_.pop_back();
}

// The first child is never a checkpoint, since next_checkpoint starts at step + 1: with step 100,
// the children at indexes 100, 200 and so on are recorded.
const char* StructuralScan::StartChild(const char* p) {
  Frame& frame = frames_.back();
  // Child k * step is a checkpoint: the count then passes k * step + 1.
  if (++frame.count == frame.next_checkpoint) [[unlikely]] {
    frame.next_checkpoint += step_;
    pending_.push_back(Offset(p));
  }
  if (!frame.is_object) return p;
  if (At(p) != '"') Fail(p);
  p = SkipBlanks(ScanString(p));
  if (At(p) != ':') Fail(p);
  return SkipBlanks(p + 1);
}

const char* StructuralScan::ScanScalar(const char* p) {
  switch (At(p)) {
    case '"':
      return ScanString(p);
    case 't':
      return ScanLiteral(p, "true");
    case 'f':
      return ScanLiteral(p, "false");
    case 'n':
      return ScanLiteral(p, "null");
    default:
      return ScanNumber(p);
  }
}

// While 16 bytes remain, the kernel's mask marks stop bytes and the lowest set bit is the first
// one; near the end it goes byte by byte. A raw control byte fails as neither quote nor backslash.
const char* StructuralScan::ScanString(const char* p) {
  ++p;
  for (;;) {
    if (end_ - p >= 16) {
      const unsigned mask = scan::StrictStringStopMask(p);
      if (mask == 0) {
        p += 16;
        continue;
      }
      p += std::countr_zero(mask);
    } else {
      while (p < end_ && !IsStrictStringStop(*p)) ++p;
      if (p == end_) Fail(p);
    }
    if (*p == '"') return p + 1;
    if (*p != '\\') Fail(p);
    p = ScanEscape(p);
  }
}

const char* StructuralScan::ScanEscape(const char* p) {
  const char kind = At(p + 1);
  if (kind != 'u') {
    // strchr finds the terminator for '\0', hence the extra test, which also catches a backslash
    // at the end of text.
    if (std::strchr("\"\\/bfnrt", kind) == nullptr || kind == '\0') Fail(p + 1);
    return p + 2;
  }
  for (const char* digit = p + 2; digit < p + 6; ++digit) {
    if (!IsHexDigit(At(digit))) Fail(digit);
  }
  return p + 6;
}

// Follows JSON's number grammar but checks nothing after it: for 01 it returns after the 0, and
// the caller fails on the 1.
const char* StructuralScan::ScanNumber(const char* p) {
  if (At(p) == '-') ++p;
  if (At(p) == '0') {
    ++p;
  } else {
    p = ScanDigits(p);
  }
  if (At(p) == '.') p = ScanDigits(p + 1);
  if (At(p) == 'e' || At(p) == 'E') {
    ++p;
    if (At(p) == '+' || At(p) == '-') ++p;
    p = ScanDigits(p);
  }
  return p;
}

const char* StructuralScan::ScanDigits(const char* p) {
  if (!IsDigit(At(p))) Fail(p);
  while (end_ - p >= 16) {
    // Inverted and cut to 16 bits, the lowest set bit is the first non-digit.
    const unsigned others = ~scan::DigitMask(p) & 0xFFFFu;
    if (others != 0) return p + std::countr_zero(others);
    p += 16;
  }
  while (p < end_ && IsDigit(*p)) ++p;
  return p;
}

const char* StructuralScan::ScanLiteral(const char* p, std::string_view word) {
  // The length test comes first so memcmp never reads past the text.
  if (static_cast<std::size_t>(end_ - p) < word.size() ||
      std::memcmp(p, word.data(), word.size()) != 0) {
    Fail(p);
  }
  return p + word.size();
}

const char* StructuralScan::SkipBlanks(const char* p) const noexcept {
  while (p < end_ && IsBlank(*p)) ++p;
  return p;
}

void StructuralScan::CheckMemory() {
  const std::size_t used = tables_.containers.size() * sizeof(JsonIndex::Container) +
                           (tables_.checkpoints.size() + pending_.size()) * sizeof(uint64_t) +
                           frames_.size() * sizeof(Frame);
  // The tables name containers and checkpoints by 32-bit indexes.
  constexpr std::size_t kMostEntries = JsonIndex::kNoParent;
  if (used > memory_limit_ || tables_.containers.size() >= kMostEntries ||
      tables_.checkpoints.size() + pending_.size() >= kMostEntries) {
    // The offset is the start of the innermost open container.
    throw Stopped{Stop::kTooLarge, frames_.back().begin};
  }
}

void StructuralScan::CheckProgress(const char* p) {
  if (Offset(p) < next_report_) [[likely]]
    return;
  next_report_ = Offset(p) + kProgressStep;
  CheckMemory();
  // This fires only when a pending start has been passed; clearing part_start_ keeps it from
  // firing again.
  if (Offset(p) > part_start_) {
    // Passed by in another state: the part can no longer be taken.
    worker_->Abandon();
    part_start_ = ~std::size_t{0};
  }
  // A part's scan polls its flag and reports, through part_read, what it has read except its last
  // 1 MiB; the main scan reports progress instead, and a false return cancels it.
  if (abandon_ != nullptr) {
    if (abandon_->load(std::memory_order_relaxed)) throw Stopped{Stop::kCancelled, Offset(p)};
    const std::size_t part_begin = frames_.front().begin;
    if (options_.part_read && Offset(p) > part_begin + kKeptBehind) {
      options_.part_read(part_begin, Offset(p) - kKeptBehind);
    }
  } else if (options_.progress && !options_.progress(Offset(p), Offset(end_))) {
    throw Stopped{Stop::kCancelled, Offset(p)};
  }
}

void StructuralScan::Fail(const char* p) const { throw Stopped{Stop::kNotStrict, Offset(p)}; }

}  // namespace ujson::detail
