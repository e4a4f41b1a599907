// The coloured spans of any part of any line, at a cost that grows with the
// part's length and not the line's: a long line keeps where its strings and
// comments stand every few kilobytes, so a row deep in it starts from there.
// A part matches the whole line coloured at once, except that a string whose
// ":" lies more than kLookAheadBytes past the part shows there as a string
// rather than a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "colour/syntax_spans.h"

namespace vantory {

// The state a line leaves for the next one, as ColourLine gives it, without
// making its spans.
LineState EndState(std::string_view line, LineState start, SyntaxDialect dialect);

class LineColours {
 public:
  // A line's bytes, for the lines before the one coloured: only the lenient
  // dialect asks, as only it carries a comment or a string to the next line.
  using LineAt = std::function<std::string_view(int64_t)>;

  explicit LineColours(SyntaxDialect dialect) : dialect_(dialect) {}

  // The spans that fall in bytes [from, to) of line `index`, cut to that range;
  // offsets count from the line's start.
  std::vector<SyntaxSpan> Spans(int64_t index, std::string_view line, std::size_t from,
                                std::size_t to, const LineAt& line_at = {});
  // After the text changed.
  void Forget();

  SyntaxDialect Dialect() const noexcept { return dialect_; }

  // Where a long line's state is kept: every this many bytes.
  static constexpr std::size_t kCheckpointBytes = 4096;
  // Bytes read past a range's end, to see whether a string there is a key.
  static constexpr std::size_t kLookAheadBytes = 256;

  // Where a scan stands between two tokens, or inside one.
  enum class Mode : uint8_t { kPlain, kBare, kDouble, kSingle, kBlock, kLineComment };
  struct Checkpoint {
    std::size_t at;
    Mode mode;
  };

 private:
  LineState StartState(int64_t index, const LineAt& line_at);
  const Checkpoint& CheckpointBefore(int64_t index, std::string_view line, std::size_t at);
  bool Lenient() const noexcept { return dialect_ == SyntaxDialect::kLenient; }

  SyntaxDialect dialect_;
  // The state each line starts in, known for the lines before starts_.size().
  std::vector<LineState> starts_{LineState::kPlain};
  std::unordered_map<int64_t, std::vector<Checkpoint>> checkpoints_;
  // The last short line coloured whole: rows of one line come one after another.
  int64_t cached_line_ = -1;
  ColouredLine cached_;
};

}  // namespace vantory
