// Indented text of an indexed document made line by line: the layout's walk
// over the text, started at the beginning of any line.
#include "lines/indexed_lines.h"

#include <ujson/code_page.h>
#include <ujson/json_object.h>

#include <algorithm>
#include <utility>

#include "lines/indented_lines.h"
#include "lines/line_output.h"

namespace vantory {

using ujson::IndexedMember;
using ujson::IndexedNode;

namespace {

// A leaf (or an empty container) as the library's writer writes it: read by
// the parser, so numbers and escapes come out normalised as for parsed values.
std::string LeafText(const ujson::JsonIndex& index, IndexedNode value, int32_t step) {
  const std::unique_ptr<ujson::TJSONDocument> read = index.ReadValue(value);
  return ujson::TJSONObject::IndentedValueText(&read->Root(), step, 0);
}

// A key as the library reads it: most are plain ASCII and read as written.
std::string KeyText(const ujson::JsonIndex& index, const IndexedMember& member) {
  const std::string_view written = index.KeyText(member);
  const bool plain = std::all_of(written.begin(), written.end(), [](char c) {
    return c != '\\' && static_cast<unsigned char>(c) < 0x80;
  });
  return plain ? std::string(written) : index.Key(member);
}

// Past the start of the last value a read reached, the text it may have read
// besides (the value's own text).
constexpr std::size_t kValueTextBytes = std::size_t{64} << 10;

// Follows the layout's walk from the start of any line, writing what it
// passes; a sequence's values follow one another on lines of their own.
class IndexedLineWalk {
 public:
  IndexedLineWalk(IndexedLineIndex& index, int32_t step, LineOutput& out)
      : index_(index), text_(index.Index()), step_(step), out_(out), walk_(text_) {}

  // Sets the walk at the start of line (0-based) of the value's text; false
  // for a line past its end.
  bool Seek(IndexedNode value, bool sequence, int64_t line) {
    if (!sequence) return SeekIn(value, line);
    sequence_ = value;
    sequence_count_ = text_.Count(value);
    if (sequence_count_ == 0) return line == 0;  // an empty sequence: one empty line
    const auto member = index_.MemberAt(value, line);
    if (member.index == sequence_count_) return false;
    next_value_ = member.index + 1;
    last_value_ = member.child;
    return SeekIn(member.child.value, line - member.lines_before);
  }

  // The first and the last text offsets of the values the walk reached.
  std::optional<std::pair<std::size_t, std::size_t>> Reached() const { return reached_; }

  void Run() {
    while (!out_.Done()) {
      if (!walk_.Done()) {
        Step();
      } else if (sequence_ && next_value_ < sequence_count_) {
        out_.EndLine();
        last_value_ = text_.NextChild(*sequence_, last_value_);
        ++next_value_;
        walk_ = IndexedLayoutWalk(text_, last_value_.value);
      } else {
        return;
      }
    }
  }

 private:
  bool SeekIn(IndexedNode value, int64_t line) {
    if (line == 0) {
      walk_ = IndexedLayoutWalk(text_, value);
      return true;
    }
    while (true) {
      const std::size_t count = IsContainer(text_, value) ? text_.Count(value) : 0;
      if (count == 0) return false;  // a scalar has a single line
      if (!BreaksLines(count)) {     // one member, on the container's own lines
        walk_.EnterAt(value, 1);
        value = text_.Child(value, 0).value;
        continue;
      }
      const auto member = index_.MemberAt(value, line - 1);
      if (member.index == count) {  // past the members: the closing line, if any
        if (line - 1 > member.lines_before) return false;
        walk_.EnterAt(value, count);
        at_line_start_ = true;
        return true;
      }
      line -= 1 + member.lines_before;
      if (line == 0) {
        walk_.EnterAt(value, member.index);
        at_line_start_ = true;
        return true;
      }
      walk_.EnterAt(value, member.index + 1);
      value = member.child.value;
    }
  }

  void Step() {
    IndexedLayoutEvent event;
    if (!walk_.Next(event)) return;
    // A closing bracket names its container, which may start far back.
    if (event.type != IndexedLayoutEvent::Type::kClose) Reach(event.value);
    switch (event.type) {
      case IndexedLayoutEvent::Type::kOpen:
        out_.Append(event.object ? "{" : "[");
        return;
      case IndexedLayoutEvent::Type::kMember:
        if (event.new_line && !BreakLine(event.level, event.index > 0)) return;
        if (event.object) {
          out_.Append(ujson::TJSONObject::QuoteText(KeyText(text_, event.member)));
          out_.Append(": ");
        }
        return;
      case IndexedLayoutEvent::Type::kValue:
        out_.AppendOwned(LeafText(text_, event.value, step_));
        return;
      case IndexedLayoutEvent::Type::kClose:
        if (event.new_line && !BreakLine(event.level, false)) return;
        out_.Append(event.object ? "}" : "]");
        return;
    }
  }

  // The break before a member or a closing bracket, unless the walk was set
  // just after it; false when that ended the lines asked for.
  bool BreakLine(int64_t level, bool comma) {
    if (at_line_start_) {
      at_line_start_ = false;
    } else {
      if (comma) out_.Append(",");
      out_.EndLine();
      if (out_.Done()) return false;
    }
    out_.Spaces(level * step_);
    return true;
  }

  void Reach(IndexedNode value) {
    if (value.offset == IndexedNode::kSequenceRoot) return;
    if (!reached_) {
      reached_.emplace(value.offset, value.offset);
    } else {
      reached_->first = std::min(reached_->first, value.offset);
      reached_->second = std::max(reached_->second, value.offset);
    }
  }

  IndexedLineIndex& index_;
  const ujson::JsonIndex& text_;
  int32_t step_;
  LineOutput& out_;
  std::optional<std::pair<std::size_t, std::size_t>> reached_;
  IndexedLayoutWalk walk_;
  std::optional<IndexedNode> sequence_;
  std::size_t sequence_count_ = 0;
  std::size_t next_value_ = 0;
  IndexedMember last_value_;
  bool at_line_start_ = false;
};

}  // namespace

IndexedLines::IndexedLines(const IndexedDocument& document, ValueHandle value,
                           IndexedLineIndex& index, int32_t step) noexcept
    : value_(IndexedDocument::NodeOf(value)),
      index_(index),
      step_(step),
      sequence_(document.IsSequence() && value == document.Root()),
      pages_(document.Paging()) {}

int64_t IndexedLines::LineCount() const {
  if (!sequence_) return index_.Lines(value_);
  // A sequence is written as its array would be, without the brackets' lines.
  const std::size_t count = index_.Index().Count(value_);
  if (count == 0) return 1;
  if (!BreaksLines(count)) return index_.Lines(index_.Index().Child(value_, 0).value);
  return index_.Lines(value_) - 2;
}

int64_t IndexedLines::LinesSoFar() const {
  if (counted_) return *counted_;
  const IndexedNode counted = CountedValue();
  int64_t seen = index_.LinesSeen(counted);
  // A sequence's text has no line for its opening bracket.
  if (counted == value_ && sequence_ && seen > 0) --seen;
  return std::max(seen, std::min(LinesOfMembers(), IndentedLines::kLinesBeforeCount));
}

int64_t IndexedLines::LinesOfMembers() const {
  const ujson::JsonIndex& text = index_.Index();
  IndexedNode value = value_;
  bool sequence = sequence_;
  // Every member takes a line at least; one member shares its container's lines.
  while (true) {
    const std::size_t count = IsContainer(text, value) ? text.Count(value) : 0;
    if (count == 0) return 1;
    if (const auto known = index_.KnownLines(value)) {
      return sequence && BreaksLines(count) ? *known - 2 : *known;
    }
    const auto members = static_cast<int64_t>(count);
    if (BreaksLines(count)) return sequence ? members : members + 2;
    value = text.Child(value, 0).value;
    sequence = false;
  }
}

IndexedNode IndexedLines::CountedValue() const {
  const ujson::JsonIndex& text = index_.Index();
  return sequence_ && text.Count(value_) == 1 ? text.Child(value_, 0).value : value_;
}

bool IndexedLines::CountSome(int64_t work) {
  if (counted_) return true;
  if (!index_.CountSome(CountedValue(), work)) {
    pages_.At(index_.CountPosition());
    return false;
  }
  counted_ = LineCount();
  return true;
}

std::string IndexedLines::Line(int64_t index) const {
  if (index < 0) return {};
  LineOutput out(1, nullptr);
  IndexedLineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, index)) return {};
  walk.Run();
  return out.Take();
}

void IndexedLines::AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                               std::vector<std::string>& lines) const {
  if (first < 0 || count <= 0) return;
  LineOutput out(count, max_bytes, lines);
  IndexedLineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, first)) return;
  walk.Run();
  out.FinishList();
  // The lines a pane shows stay in memory while the count passes them.
  if (const auto reached = walk.Reached())
    pages_.Keep(reached->first, reached->second + kValueTextBytes);
}

bool IndexedLines::WriteLines(int64_t first, int64_t count, const TextSink& sink) const {
  if (first < 0 || count <= 0) return true;
  LineOutput out(count, &sink);
  IndexedLineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, first)) return true;
  walk.Run();
  out.Flush();
  return !out.Stopped();
}

}  // namespace vantory
