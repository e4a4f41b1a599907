// A stack kept in fixed-size segments.
//
// It grows without moving what it holds, and each segment is small enough to
// come from the heap, where a released one serves the next parse, instead of
// being a fresh mapping whose every page faults in on first write: a vector
// of millions of entries pays that on each of its doublings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ujson::detail {

template <typename T>
class SegmentedStack {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  SegmentedStack() noexcept = default;
  SegmentedStack(SegmentedStack&& other) noexcept { *this = std::move(other); }
  SegmentedStack& operator=(SegmentedStack&& other) noexcept {
    segments_ = std::move(other.segments_);
    other.segments_.clear();
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  void push_back(const T& value) {
    if (size_ == Capacity()) [[unlikely]]
      segments_.push_back(std::make_unique_for_overwrite<T[]>(kSegmentLength));
    segments_[size_ / kSegmentLength][size_ % kSegmentLength] = value;
    ++size_;
  }
  const T& operator[](std::size_t index) const noexcept {
    return segments_[index / kSegmentLength][index % kSegmentLength];
  }
  // Calls visit(entries, count, offset) for each stretch of consecutive
  // entries from `from` on; offset counts from `from`. Loops over a stretch
  // need no segment arithmetic per entry.
  template <typename Visit>
  void ForEachStretch(std::size_t from, Visit visit) const {
    for (std::size_t i = from; i < size_;) {
      const std::size_t offset = i % kSegmentLength;
      const std::size_t count = std::min(kSegmentLength - offset, size_ - i);
      visit(segments_[i / kSegmentLength].get() + offset, count, i - from);
      i += count;
    }
  }
  std::size_t size() const noexcept { return size_; }
  // Drops the entries from size on; the segments stay for reuse.
  void shrink_to(std::size_t size) noexcept { size_ = size; }
  void clear() noexcept { size_ = 0; }
  std::size_t capacity_bytes() const noexcept { return Capacity() * sizeof(T); }

 private:
  // 64 KB: below glibc's mmap threshold.
  static constexpr std::size_t kSegmentLength = (std::size_t{64} << 10) / sizeof(T);

  std::size_t Capacity() const noexcept { return segments_.size() * kSegmentLength; }

  std::vector<std::unique_ptr<T[]>> segments_;
  std::size_t size_ = 0;
};

}  // namespace ujson::detail
