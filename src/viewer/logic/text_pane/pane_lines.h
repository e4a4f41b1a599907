// The lines a text pane shows: a line source, the lines read from it kept
// while they are near the pane's view, and its line count as far as known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text_pane/line_source.h"

namespace vantory {

class PaneLines {
 public:
  PaneLines();
  PaneLines(const PaneLines&) = delete;
  PaneLines& operator=(const PaneLines&) = delete;

  // Replaces the source; its count goes on in CountSome.
  void SetSource(std::unique_ptr<LineSource> source);
  const LineSource& Source() const noexcept { return *source_; }
  bool InMemory() const { return source_->InMemory(); }

  // The exact count once CountKnown(); before, a lower bound of it that grows
  // as the count goes on and as lines further down are read. Lines below it
  // are found without a long walk.
  int64_t LineCount() const noexcept { return line_count_; }
  bool CountKnown() const noexcept { return count_known_; }
  // Counts on for about `work` values; true once the count is known. The
  // lines the count has passed join LineCount().
  bool CountSome(int64_t work) const;
  void FinishCount() const;

  // The line's bytes (empty past the end). The view stays valid until Forget
  // or SetSource. It never finishes the count: a line far past LineCount()
  // may take a walk of the lines between.
  std::string_view Line(int64_t line) const;
  // Forgets the lines read outside [first, last].
  void Forget(int64_t first, int64_t last);
  std::size_t KeptLines() const noexcept { return kept_.size(); }

  // Lines read at once when one is missing: a screen and more, but no more
  // than about a megabyte of them.
  static constexpr int64_t kBatchLines = 128;
  static constexpr std::size_t kBatchBytes = std::size_t{1} << 20;

 private:
  std::unique_ptr<LineSource> source_;
  // Counting is a cache of the source's own.
  mutable int64_t line_count_ = 1;
  mutable bool count_known_ = true;
  mutable std::unordered_map<int64_t, std::string> kept_;
  mutable std::string scratch_;
};

}  // namespace vantory
