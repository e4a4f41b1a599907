// The coloured spans of a part of a line, from the nearest kept state.
#include "colour/line_colours.h"

#include <QByteArrayView>
#include <algorithm>

namespace vantory {
namespace {

using Mode = LineColours::Mode;

// Lines colour whole up to this size; longer ones from checkpoints.
constexpr std::size_t kWholeLineBytes = 16 * LineColours::kCheckpointBytes;
// Long lines whose checkpoints are kept at once.
constexpr std::size_t kKeptLongLines = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The same stops as the colourer's: a bare token runs up to one of these.
bool StopsBareToken(char c) {
  return static_cast<unsigned char>(c) < 32 || QByteArrayView(",:]}/\\\"[{;=#").contains(c);
}

// Scans line from at in mode, the way the colourer reads it, until at least
// limit; returns where it stopped, always between two steps of the colourer.
std::size_t Advance(std::string_view line, std::size_t at, std::size_t limit, Mode& mode,
                    bool lenient) {
  limit = std::min(limit, line.size());
  while (at < limit) {
    const char c = line[at];
    switch (mode) {
      case Mode::kPlain:
      case Mode::kBare:
        if (mode == Mode::kBare && !StopsBareToken(c)) {
          ++at;
        } else if (lenient &&
                   (c == '#' || (c == '/' && at + 1 < line.size() && line[at + 1] == '/'))) {
          mode = Mode::kLineComment;
          return line.size();
        } else if (lenient && c == '/' && at + 1 < line.size() && line[at + 1] == '*') {
          mode = Mode::kBlock;
          at += 2;
        } else if (c == '"' || (lenient && c == '\'')) {
          mode = c == '"' ? Mode::kDouble : Mode::kSingle;
          ++at;
        } else {
          mode = IsBlank(c) || StopsBareToken(c) ? Mode::kPlain : Mode::kBare;
          ++at;
        }
        break;
      case Mode::kDouble:
      case Mode::kSingle: {
        const std::size_t stop = line.find_first_of(mode == Mode::kDouble ? "\"\\" : "'\\", at);
        if (stop == std::string_view::npos || stop >= limit) return std::max(at, limit);
        if (line[stop] == '\\') {
          at = stop + 2;
        } else {
          mode = Mode::kPlain;
          at = stop + 1;
        }
        break;
      }
      case Mode::kBlock: {
        const std::size_t close = line.find("*/", at);
        if (close == std::string_view::npos || close >= limit) return std::max(at, limit);
        mode = Mode::kPlain;
        at = close + 2;
        break;
      }
      case Mode::kLineComment:
        return line.size();
    }
  }
  // A bare token is never cut: its kind hangs on all of it.
  if (mode == Mode::kBare) {
    while (at < line.size() && !StopsBareToken(line[at])) ++at;
    mode = Mode::kPlain;
  }
  return at;
}

LineState StateOf(Mode mode) {
  switch (mode) {
    case Mode::kDouble:
      return LineState::kDoubleQuoted;
    case Mode::kSingle:
      return LineState::kSingleQuoted;
    case Mode::kBlock:
      return LineState::kBlockComment;
    default:
      return LineState::kPlain;
  }
}

Mode ModeOf(LineState state) {
  switch (state) {
    case LineState::kDoubleQuoted:
      return Mode::kDouble;
    case LineState::kSingleQuoted:
      return Mode::kSingle;
    case LineState::kBlockComment:
      return Mode::kBlock;
    case LineState::kPlain:
      break;
  }
  return Mode::kPlain;
}

// Spans of coloured (whose offsets start at base) cut to [from, to).
void AppendCut(const std::vector<SyntaxSpan>& coloured, std::size_t base, std::size_t from,
               std::size_t to, std::vector<SyntaxSpan>& out) {
  const auto first = std::lower_bound(coloured.begin(), coloured.end(), from,
                                      [base](const SyntaxSpan& span, std::size_t at) {
                                        return base + span.start + span.length <= at;
                                      });
  for (auto it = first; it != coloured.end(); ++it) {
    const std::size_t start = std::max(base + it->start, from);
    const std::size_t end = std::min(base + it->start + it->length, to);
    if (start >= to) break;
    if (end > start) out.push_back({start, end - start, it->kind});
  }
}

}  // namespace

LineState EndState(std::string_view line, LineState start, SyntaxDialect dialect) {
  Mode mode = ModeOf(start);
  const std::size_t end = Advance(line, 0, line.size(), mode, dialect == SyntaxDialect::kLenient);
  // A string goes on only past a backslash that ends its line.
  const bool escaped_break = end > line.size();
  if ((mode == Mode::kDouble || mode == Mode::kSingle) && !escaped_break) return LineState::kPlain;
  return StateOf(mode);
}

void LineColours::Forget() {
  starts_.assign(1, LineState::kPlain);
  checkpoints_.clear();
  cached_line_ = -1;
  cached_ = {};
}

LineState LineColours::StartState(int64_t index, const LineAt& line_at) {
  // The library's own text never carries anything over a line break.
  if (!Lenient() || !line_at || index <= 0) return LineState::kPlain;
  while (static_cast<int64_t>(starts_.size()) <= index) {
    const std::string_view line = line_at(static_cast<int64_t>(starts_.size()) - 1);
    starts_.push_back(EndState(line, starts_.back(), dialect_));
  }
  return starts_[static_cast<std::size_t>(index)];
}

const LineColours::Checkpoint& LineColours::CheckpointBefore(int64_t index, std::string_view line,
                                                             std::size_t at) {
  if (checkpoints_.size() >= kKeptLongLines && !checkpoints_.contains(index)) checkpoints_.clear();
  std::vector<Checkpoint>& kept = checkpoints_[index];
  if (kept.empty())
    kept.push_back({0, ModeOf(starts_.size() > static_cast<std::size_t>(index)
                                  ? starts_[static_cast<std::size_t>(index)]
                                  : LineState::kPlain)});
  while (kept.back().at + kCheckpointBytes <= at && kept.back().at < line.size() &&
         kept.back().mode != Mode::kLineComment) {
    Mode mode = kept.back().mode;
    const std::size_t next =
        Advance(line, kept.back().at, kept.back().at + kCheckpointBytes, mode, Lenient());
    if (next > line.size()) break;  // a backslash at the very end
    kept.push_back({next, mode});
  }
  const auto after = std::upper_bound(kept.begin(), kept.end(), at,
                                      [](std::size_t a, const Checkpoint& c) { return a < c.at; });
  return *(after - 1);
}

std::vector<SyntaxSpan> LineColours::Spans(int64_t index, std::string_view line, std::size_t from,
                                           std::size_t to, const LineAt& line_at) {
  to = std::min(to, line.size());
  std::vector<SyntaxSpan> spans;
  if (from >= to) return spans;
  const LineState start = StartState(index, line_at);
  if (line.size() <= kWholeLineBytes) {
    if (cached_line_ != index) {
      cached_ = ColourLine(line, start, dialect_);
      cached_line_ = index;
    }
    AppendCut(cached_.spans, 0, from, to, spans);
    return spans;
  }
  const Checkpoint& checkpoint = CheckpointBefore(index, line, from);
  if (checkpoint.mode == Mode::kLineComment) {
    spans.push_back({from, to - from, SyntaxKind::kComment});
    return spans;
  }
  const std::size_t piece_end = std::min(line.size(), to + kLookAheadBytes);
  const std::string_view piece = line.substr(checkpoint.at, piece_end - checkpoint.at);
  const ColouredLine coloured = ColourLine(piece, StateOf(checkpoint.mode), dialect_);
  AppendCut(coloured.spans, checkpoint.at, from, to, spans);
  return spans;
}

}  // namespace vantory
