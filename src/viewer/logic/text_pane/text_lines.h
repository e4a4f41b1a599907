// A text kept as the library's bytes, with the start of every line indexed once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text_pane/line_source.h"

namespace vantory {

// Lines end in LF, or CR LF; the break belongs to no line. A text that ends in a
// break has an empty last line, and an empty text has one empty line.
class TextLines final : public LineSource {
 public:
  TextLines();
  explicit TextLines(std::string text);
  void SetText(std::string text);
  void Clear();

  const std::string& Text() const noexcept { return text_; }
  int64_t LineCount() const noexcept override { return static_cast<int64_t>(starts_.size()); }
  std::size_t LineStart(int64_t line) const noexcept { return starts_[Index(line)]; }
  // One past the line's last byte, before its break.
  std::size_t LineEnd(int64_t line) const noexcept;
  std::string_view LineView(int64_t line) const noexcept;
  // The line that holds offset (an offset inside a break belongs to the line before it).
  int64_t LineOf(std::size_t offset) const noexcept;

  std::string Line(int64_t index) const override { return std::string(LineView(index)); }
  std::string_view View(int64_t index, std::string& /*buffer*/) const override {
    return LineView(index);
  }
  bool WriteLines(int64_t first, int64_t count, const TextSink& sink) const override;
  // The break as the text has it: LF or CR LF.
  std::string_view BreakAfter(int64_t index) const override;
  bool InMemory() const override { return true; }

 private:
  static std::size_t Index(int64_t line) noexcept { return static_cast<std::size_t>(line); }
  void IndexLines();

  std::string text_;
  std::vector<std::size_t> starts_;
};

}  // namespace vantory
