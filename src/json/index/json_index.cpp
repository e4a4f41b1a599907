// Walking an index: recorded containers answer from their tables, the rest
// from a bounded scan of the text.
#include <ujson/json_index.h>

#include <algorithm>
#include <cassert>
#include <optional>

#include "index/part_worker.h"
#include "index/structural_scan.h"
#include "index/text_walk.h"

namespace ujson {

// The scan takes a part worker only when more than one thread is allowed, the text is at least
// parallel_from bytes long and PlanPart finds a plan. The outcome always carries the stop and its
// offset, but holds an index only when the scan stops with kNone.
JsonIndexOutcome JsonIndex::Build(std::string_view text, const JsonIndexOptions& options) {
  std::optional<detail::PartWorker> worker;
  if (options.threads > 1 && text.size() >= options.parallel_from) {
    if (const auto plan = detail::PlanPart(text)) worker.emplace(text, options, *plan);
  }
  detail::StructuralScanResult scanned =
      detail::StructuralScan(text, options).Run(worker ? &*worker : nullptr);
  JsonIndexOutcome outcome;
  outcome.stop = scanned.stop;
  outcome.stop_offset = scanned.stop_offset;
  if (scanned.stop == JsonIndexOutcome::Stop::kNone) {
    // A checkpoint step of 0 becomes 1, since Child and NearestChild divide by it.
    outcome.index.reset(new JsonIndex(text, std::move(scanned.tables),
                                      std::max<std::size_t>(options.checkpoint_step, 1),
                                      scanned.root, scanned.is_sequence));
  }
  return outcome;
}

JsonIndex::JsonIndex(std::string_view text, Tables tables, std::size_t checkpoint_step,
                     IndexedNode root, bool is_sequence) noexcept
    : text_(text),
      tables_(std::move(tables)),
      checkpoint_step_(checkpoint_step),
      root_(root),
      is_sequence_(is_sequence) {}

JsonIndex::~JsonIndex() = default;

// The kind comes from the value's first byte alone, and any byte not listed reads as a number, so
// the offset must be a value's start.
IndexedKind JsonIndex::Kind(IndexedNode node) const noexcept {
  if (node.offset == IndexedNode::kSequenceRoot) return IndexedKind::kArray;
  switch (text_[node.offset]) {
    case '{':
      return IndexedKind::kObject;
    case '[':
      return IndexedKind::kArray;
    case '"':
      return IndexedKind::kString;
    case 't':
      return IndexedKind::kTrue;
    case 'f':
      return IndexedKind::kFalse;
    case 'n':
      return IndexedKind::kNull;
    default:
      return IndexedKind::kNumber;
  }
}

// Binary search over containers, which must be sorted by begin offset for lower_bound to work. An
// unrecorded container gives null, and callers then fall back to scanning the text.
const JsonIndex::Container* JsonIndex::RecordOf(IndexedNode node) const noexcept {
  if (node.offset == IndexedNode::kSequenceRoot) return &tables_.sequence;
  const auto found = std::lower_bound(
      tables_.containers.begin(), tables_.containers.end(), node.offset,
      [](const Container& container, std::size_t offset) { return container.begin < offset; });
  return found != tables_.containers.end() && found->begin == node.offset ? &*found : nullptr;
}

// Linear search of the joins that returns the first one for this container.
const JsonIndex::Join* JsonIndex::JoinOf(IndexedNode container) const noexcept {
  for (const Join& join : tables_.joins) {
    if (join.container == container.offset) return &join;
  }
  return nullptr;
}

// Returns one past the value's last byte. A recorded container ends where its record says, and an
// unrecorded one is found by scanning the text.
std::size_t JsonIndex::ValueEnd(std::size_t offset) const {
  switch (text_[offset]) {
    case '{':
    case '[':
      if (const Container* record = RecordOf({offset})) return record->end;
      return detail::ScannedContainerEnd(text_, offset);
    case '"':
      return detail::StringEnd(text_, offset);
    default:
      return detail::ScalarEnd(text_, offset);
  }
}

std::size_t JsonIndex::FirstChild(IndexedNode container) const {
  // A sequence's first value is the text's first non-blank byte; a container's first member is the
  // first non-blank byte after its opening bracket.
  if (container.offset == IndexedNode::kSequenceRoot) return detail::SkipStrictBlanks(text_, 0);
  return detail::SkipStrictBlanks(text_, container.offset + 1);
}

namespace {

// The member at pos (a key's quote in an object, else the value).
IndexedMember MemberAt(std::string_view text, std::size_t pos, bool is_object) {
  // In an object, pos is a key's opening quote, and the value starts at the first non-blank byte
  // after the colon that follows the key.
  if (!is_object) return {IndexedMember::kNoKey, {pos}};
  const std::size_t colon = detail::SkipStrictBlanks(text, detail::StringEnd(text, pos));
  return {pos, {detail::SkipStrictBlanks(text, colon + 1)}};
}

}  // namespace

// Scalars count 0, and the sequence root always has a record. An unrecorded container is counted
// by stepping from member to member until its closing bracket.
std::size_t JsonIndex::Count(IndexedNode node) const {
  const IndexedKind kind = Kind(node);
  if (kind != IndexedKind::kObject && kind != IndexedKind::kArray) return 0;
  if (const Container* record = RecordOf(node)) return record->count;
  const bool is_object = kind == IndexedKind::kObject;
  std::size_t count = 0;
  for (std::size_t pos = FirstChild(node); text_[pos] != (is_object ? '}' : ']');) {
    ++count;
    pos = FollowingChild(pos, is_object);
  }
  return count;
}

// Only recorded containers know their object and array children; unrecorded ones give nullopt.
std::optional<ContainerChildren> JsonIndex::ChildContainers(IndexedNode container) const noexcept {
  const Container* record = RecordOf(container);
  if (record == nullptr) return std::nullopt;
  return ContainerChildren{record->objects, record->arrays};
}

// Steps from the member at pos past its value, the blanks after it, and at most one comma with its
// blanks. After the last member this lands on the closing bracket.
std::size_t JsonIndex::FollowingChild(std::size_t pos, bool is_object) const {
  pos = detail::SkipStrictBlanks(text_, ValueEnd(MemberAt(text_, pos, is_object).value.offset));
  // Values of a sequence stand apart without commas.
  if (pos < text_.size() && text_[pos] == ',') pos = detail::SkipStrictBlanks(text_, pos + 1);
  return pos;
}

// Starts from the nearest checkpoint at or before index and steps over the rest. Checkpoint k of a
// run is child (k+1)·step, hence the minus one: with step 8, index 19 starts at checkpoint 1,
// which is child 16, then steps 3 times.
IndexedMember JsonIndex::Child(IndexedNode container, std::size_t index) const {
  assert(index < Count(container));
  const bool is_object = Kind(container) == IndexedKind::kObject;
  std::size_t pos = FirstChild(container);
  std::size_t to_skip = index;
  const Container* record = RecordOf(container);
  const Join* join = record != nullptr ? JoinOf(container) : nullptr;
  // Children from the join's first_index on are counted from its first_offset, in their own run of
  // checkpoints after the checkpoints_before ones.
  if (join != nullptr && index >= join->first_index) {
    // Checkpoints past the join count from its first child.
    const std::size_t past = index - join->first_index;
    pos = join->first_offset;
    to_skip = past;
    if (past >= checkpoint_step_) {
      pos = tables_.checkpoints[record->checkpoints + join->checkpoints_before +
                                past / checkpoint_step_ - 1];
      to_skip = past % checkpoint_step_;
    }
  } else if (record != nullptr && index >= checkpoint_step_) {
    pos = tables_.checkpoints[record->checkpoints + index / checkpoint_step_ - 1];
    to_skip = index % checkpoint_step_;
  }
  for (; to_skip > 0; --to_skip) pos = FollowingChild(pos, is_object);
  return MemberAt(text_, pos, is_object);
}

// In an object the walk starts from the key, because FollowingChild expects the start of a member.
IndexedMember JsonIndex::NextChild(IndexedNode container, const IndexedMember& child) const {
  const bool is_object = Kind(container) == IndexedKind::kObject;
  const std::size_t start = is_object ? child.key : child.value.offset;
  return MemberAt(text_, FollowingChild(start, is_object), is_object);
}

// Returns the offset and index of the last checkpointed child that starts at or before offset, or
// the run's start when none does. PathTo then walks forward from that pair.
std::pair<std::size_t, std::size_t> JsonIndex::NearestChild(IndexedNode container,
                                                            std::size_t offset) const {
  const Container* record = RecordOf(container);
  if (record == nullptr) return {FirstChild(container), 0};
  // A run of checkpoints, every step-th child from the child at start.
  const auto in_run = [&](std::size_t first, std::size_t checkpoints, std::size_t start,
                          std::size_t start_index) -> std::pair<std::size_t, std::size_t> {
    const auto begin = tables_.checkpoints.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + static_cast<std::ptrdiff_t>(checkpoints);
    const auto after = std::upper_bound(begin, end, offset);
    if (after == begin) return {start, start_index};
    return {*(after - 1), start_index + static_cast<std::size_t>(after - begin) * checkpoint_step_};
  };
  const Join* join = JoinOf(container);
  if (join == nullptr) {
    // A run of count children has (count-1)/step checkpoints: with step 8, 17 children have
    // checkpoints at children 8 and 16, which is 2.
    const std::size_t checkpoints = record->count == 0 ? 0 : (record->count - 1) / checkpoint_step_;
    return in_run(record->checkpoints, checkpoints, FirstChild(container), 0);
  }
  // An offset before the join searches only the checkpoints that come before it.
  if (offset < join->first_offset) {
    return in_run(record->checkpoints, join->checkpoints_before, FirstChild(container), 0);
  }
  const std::size_t after_join = record->count - join->first_index;
  return in_run(record->checkpoints + join->checkpoints_before,
                after_join == 0 ? 0 : (after_join - 1) / checkpoint_step_, join->first_offset,
                join->first_index);
}

// Descends from the root, at each container finding the first member whose value ends past offset.
// It stops when offset lies in a scalar, a key, the gap before a member, or past the last member,
// and records each container, index and member it enters.
std::vector<IndexedStep> JsonIndex::PathTo(std::size_t offset) const {
  std::vector<IndexedStep> path;
  IndexedNode node = root_;
  for (;;) {
    const IndexedKind kind = Kind(node);
    if (kind != IndexedKind::kObject && kind != IndexedKind::kArray) return path;
    const bool is_object = kind == IndexedKind::kObject;
    auto [pos, index] = NearestChild(node, offset);
    const std::size_t count = Count(node);
    for (;; ++index) {
      // offset < pos means offset lies in the blanks or comma before this member, so no member
      // holds it.
      if (index == count || offset < pos) return path;
      const IndexedMember member = MemberAt(text_, pos, is_object);
      if (offset < ValueEnd(member.value.offset)) {
        path.push_back({node, index, member});
        // The member is recorded but not entered, since offset falls in its key or between the key
        // and the value.
        if (offset < member.value.offset) return path;  // in the key or before the value
        node = member.value;
        break;
      }
      pos = FollowingChild(pos, is_object);
    }
  }
}

// The sequence root's text is the whole text, including the blanks around its values.
std::string_view JsonIndex::ValueText(IndexedNode node) const {
  if (node.offset == IndexedNode::kSequenceRoot) return text_;
  return text_.substr(node.offset, ValueEnd(node.offset) - node.offset);
}

// The key's raw bytes between its quotes, with escapes left as written; Key gives the value as
// read.
std::string_view JsonIndex::KeyText(const IndexedMember& member) const {
  if (member.key == IndexedMember::kNoKey) return {};
  const std::size_t end = detail::StringEnd(text_, member.key);
  return text_.substr(member.key + 1, end - member.key - 2);
}

std::string JsonIndex::Key(const IndexedMember& member) const {
  if (member.key == IndexedMember::kNoKey) return {};
  const std::size_t end = detail::StringEnd(text_, member.key);
  // The key's quoted text is parsed on its own so that its escapes are resolved.
  const auto document = TJSONDocument::Parse(text_.substr(member.key, end - member.key));
  return std::string(document->Root().As<String>()->Value());
}

std::unique_ptr<TJSONDocument> JsonIndex::ReadValue(IndexedNode node) const {
  return TJSONDocument::Parse(ValueText(node));
}

// Counts the reserved capacity of the containers and checkpoints tables rather than their sizes.
std::size_t JsonIndex::MemoryBytes() const noexcept {
  return sizeof(*this) + tables_.containers.capacity() * sizeof(Container) +
         tables_.checkpoints.capacity() * sizeof(uint64_t);
}

std::size_t JsonIndex::RecordedContainers() const noexcept { return tables_.containers.size(); }

}  // namespace ujson
