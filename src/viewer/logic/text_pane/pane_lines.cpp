// The lines a text pane shows, kept while they are near the pane's view.
#include "text_pane/pane_lines.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "text_pane/text_lines.h"

namespace vantory {

PaneLines::PaneLines() { SetSource(std::make_unique<TextLines>()); }

void PaneLines::SetSource(std::unique_ptr<LineSource> source) {
  kept_.clear();
  source_ = std::move(source);
  count_known_ = false;
  line_count_ = source_->LinesSoFar();
  CountSome(0);
}

bool PaneLines::CountSome(int64_t work) const {
  if (count_known_) return true;
  if (!source_->CountSome(work)) {
    line_count_ = std::max(line_count_, source_->LinesSoFar());
    return false;
  }
  count_known_ = true;
  line_count_ = source_->LineCount();
  return true;
}

void PaneLines::FinishCount() const {
  while (!CountSome(int64_t{1} << 24)) {
  }
}

std::string_view PaneLines::Line(int64_t line) const {
  if (line < 0) return {};
  if (source_->InMemory()) {
    return line < line_count_ ? source_->View(line, scratch_) : std::string_view();
  }
  if (const auto found = kept_.find(line); found != kept_.end()) return found->second;
  std::vector<std::string> lines;
  source_->AppendLines(line, kBatchLines, kBatchBytes, lines);
  if (lines.empty()) return {};
  if (!count_known_) line_count_ = std::max(line_count_, line + static_cast<int64_t>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line kept already keeps its place, so that views of it stay valid.
    kept_.try_emplace(line + static_cast<int64_t>(i), std::move(lines[i]));
  }
  return kept_.find(line)->second;
}

void PaneLines::Forget(int64_t first, int64_t last) {
  std::erase_if(kept_, [first, last](const auto& entry) {
    return entry.first < first || entry.first > last;
  });
}

}  // namespace vantory
