// Where line-by-line text goes: chunks for a sink, or a list of lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text_pane/line_source.h"

namespace vantory {

// Chunks handed to a sink are about this long; a single longer line comes whole.
inline constexpr std::size_t kLineChunkBytes = std::size_t{1} << 16;

// Collects the written lines; hands full chunks to the sink, if there is one,
// or keeps each line apart in a list.
class LineOutput {
 public:
  LineOutput(int64_t lines, const TextSink* sink) : lines_left_(lines), sink_(sink) {}
  LineOutput(int64_t lines, std::size_t max_bytes, std::vector<std::string>& list)
      : lines_left_(lines), list_(&list), max_bytes_(max_bytes) {}

  void Append(std::string_view text) {
    text_.append(text);
    if (sink_ != nullptr && text_.size() >= kLineChunkBytes) Flush();
  }
  // The same, without a copy when nothing precedes it (a long string alone on its line).
  void AppendOwned(std::string&& text) {
    if (text_.empty()) {
      text_ = std::move(text);
      if (sink_ != nullptr && text_.size() >= kLineChunkBytes) Flush();
    } else {
      Append(std::string_view(text));
    }
  }
  void Spaces(int64_t count) {
    if (count > 0) text_.append(static_cast<std::size_t>(count), ' ');
  }
  // Ends a line; the break is written only between the lines asked for.
  void EndLine() {
    if (list_ != nullptr) {
      list_bytes_ += text_.size();
      list_->push_back(std::move(text_));
      text_.clear();
      if (--lines_left_ == 0 || list_bytes_ > max_bytes_) done_ = true;
      return;
    }
    if (--lines_left_ == 0) {
      done_ = true;
    } else {
      Append(kLineBreak);
    }
  }
  // The last line, which no break ends, goes to the list too.
  void FinishList() {
    if (list_ != nullptr && !done_) list_->push_back(std::move(text_));
  }
  bool Done() const noexcept { return done_ || stopped_; }
  bool Stopped() const noexcept { return stopped_; }
  void Flush() {
    if (!stopped_ && !text_.empty() && !(*sink_)(text_)) stopped_ = true;
    text_.clear();
  }
  std::string Take() { return std::move(text_); }

 private:
  static constexpr std::string_view kLineBreak = "\r\n";

  std::string text_;
  int64_t lines_left_;
  const TextSink* sink_ = nullptr;
  std::vector<std::string>* list_ = nullptr;
  std::size_t max_bytes_ = 0;
  std::size_t list_bytes_ = 0;
  bool done_ = false;
  bool stopped_ = false;
};

}  // namespace vantory
