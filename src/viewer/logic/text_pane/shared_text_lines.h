// A text's lines shared by the pane that shows them and a copy being written
// on another thread: TextLines only reads once it is made.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "text_pane/line_source.h"
#include "text_pane/text_lines.h"

namespace vantory {

class SharedTextLines final : public LineSource {
 public:
  explicit SharedTextLines(std::shared_ptr<const TextLines> lines) : lines_(std::move(lines)) {}

  const TextLines& Lines() const noexcept { return *lines_; }
  const std::shared_ptr<const TextLines>& Shared() const noexcept { return lines_; }

  int64_t LineCount() const override { return lines_->LineCount(); }
  std::string Line(int64_t index) const override { return lines_->Line(index); }
  std::string_view View(int64_t index, std::string& buffer) const override {
    return lines_->View(index, buffer);
  }
  bool WriteLines(int64_t first, int64_t count, const TextSink& sink) const override {
    return lines_->WriteLines(first, count, sink);
  }
  std::string_view BreakAfter(int64_t index) const override { return lines_->BreakAfter(index); }
  bool InMemory() const override { return true; }

 private:
  std::shared_ptr<const TextLines> lines_;
};

}  // namespace vantory
