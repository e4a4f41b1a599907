// The tree pane's nodes by number, made or reserved.
#include "model/element_nodes.h"

#include <algorithm>

namespace vantory {

int32_t ElementNodes::Reserve(int32_t parent, int32_t count) {
  const int32_t reserved_before =
      runs_.empty() ? 0 : runs_.back().reserved_before + runs_.back().count;
  runs_.push_back({size_, count, parent, reserved_before, {}});
  runs_.back().pages.resize(static_cast<std::size_t>((count + kPageNodes - 1) / kPageNodes));
  const int32_t first = size_;
  size_ += count;
  return first;
}

std::size_t ElementNodes::RunsUpTo(int32_t id) const noexcept {
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), id,
                       [](int32_t wanted, const Run& run) { return wanted < run.first; });
  return static_cast<std::size_t>(after - runs_.begin());
}

bool ElementNodes::IsReserved(int32_t id) const noexcept {
  const std::size_t runs = RunsUpTo(id);
  return runs > 0 && id - runs_[runs - 1].first < runs_[runs - 1].count;
}

ElementNode& ElementNodes::AtAmongRuns(int32_t id) {
  const std::size_t runs = RunsUpTo(id);
  if (runs == 0) return Made(id);
  Run& run = runs_[runs - 1];
  if (id - run.first < run.count) return InRun(run, id);
  // Made nodes are numbered around the runs: skip the numbers reserved before.
  return Made(id - run.reserved_before - run.count);
}

ElementNode& ElementNodes::InRun(Run& run, int32_t id) {
  const int32_t source = id - run.first;
  std::unique_ptr<ElementNode[]>& page = run.pages[static_cast<std::size_t>(source / kPageNodes)];
  if (!page) {
    page = std::make_unique<ElementNode[]>(kPageNodes);
    const int32_t page_first = source - source % kPageNodes;
    const int32_t page_count = std::min(kPageNodes, run.count - page_first);
    for (int32_t i = 0; i < page_count; ++i) {
      page[static_cast<std::size_t>(i)] = {ValueHandle{kUnread}, run.parent, page_first + i};
    }
  }
  return page[static_cast<std::size_t>(source % kPageNodes)];
}

}  // namespace vantory
