// Indented text made line by line: the library's layout walk, started at the
// beginning of any line.
#include "lines/indented_lines.h"

#include <ujson/code_page.h>
#include <ujson/indented_layout.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include <algorithm>
#include <vector>

#include "lines/line_output.h"

namespace vantory {

using ujson::TZAbstractObject;
using ujson::ValueKind;

namespace {

// Follows the layout's walk from the start of any line, writing what it
// passes; a sequence's values follow one another on lines of their own,
// without brackets or commas.
class LineWalk {
 public:
  LineWalk(IndentedLineIndex& index, int32_t step, LineOutput& out)
      : index_(index), step_(step), out_(out) {}

  // Sets the walk at the start of line (0-based) of the value's text; false
  // for a line past its end. Counts no more of the text than lies before the line.
  bool Seek(const TZAbstractObject* value, bool sequence, int64_t line) {
    if (!sequence) return SeekIn(value, line);
    sequence_ = value;
    const int32_t count = MemberCount(value);
    if (count == 0) return line == 0;  // an empty sequence: one empty line
    const auto member = index_.MemberAt(value, line);
    if (member.index == count) return false;
    next_value_ = member.index + 1;
    return SeekIn(MemberValue(value, member.index), line - member.lines_before);
  }

  void Run() {
    while (!out_.Done()) {
      if (!walk_.Done()) {
        Step();
      } else if (sequence_ != nullptr && next_value_ < MemberCount(sequence_)) {
        out_.EndLine();
        walk_ = ujson::IndentedWalk(MemberValue(sequence_, next_value_++));
      } else {
        return;
      }
    }
  }

 private:
  bool SeekIn(const TZAbstractObject* value, int64_t line) {
    if (line == 0) {
      walk_ = ujson::IndentedWalk(value);
      return true;
    }
    while (true) {
      const int32_t count = MemberCount(value);
      if (count == 0) return false;      // a scalar has a single line
      if (!ujson::BreaksLines(count)) {  // one member, on the container's own lines
        walk_.EnterAt(*value, 1);
        value = MemberValue(value, 0);
        continue;
      }
      const auto member = index_.MemberAt(value, line - 1);
      if (member.index == count) {  // past the members: the closing line, if any
        if (line - 1 > member.lines_before) return false;
        walk_.EnterAt(*value, count);
        at_line_start_ = true;
        return true;
      }
      line -= 1 + member.lines_before;
      if (line == 0) {
        walk_.EnterAt(*value, member.index);
        at_line_start_ = true;
        return true;
      }
      walk_.EnterAt(*value, member.index + 1);
      value = MemberValue(value, member.index);
    }
  }

  void Step() {
    ujson::LayoutEvent event;
    if (!walk_.Next(event)) return;
    const bool object = event.kind == ValueKind::kObject;
    switch (event.type) {
      case ujson::LayoutEvent::Type::kOpen:
        out_.Append(object ? "{" : "[");
        return;
      case ujson::LayoutEvent::Type::kMember:
        if (event.new_line && !BreakLine(event.level, event.index > 0)) return;
        if (event.keyed) {
          out_.Append(ujson::TJSONObject::QuoteText(event.key));
          out_.Append(": ");
        }
        return;
      case ujson::LayoutEvent::Type::kValue:
        out_.AppendOwned(ujson::TJSONObject::IndentedValueText(event.value, step_, 0));
        return;
      case ujson::LayoutEvent::Type::kClose:
        if (event.new_line && !BreakLine(event.level, false)) return;
        out_.Append(object ? "}" : "]");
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

  IndentedLineIndex& index_;
  int32_t step_;
  LineOutput& out_;
  ujson::IndentedWalk walk_;
  const TZAbstractObject* sequence_ = nullptr;
  int32_t next_value_ = 0;
  bool at_line_start_ = false;
};

}  // namespace

IndentedLines::IndentedLines(const TZAbstractObject* value, IndentedLineIndex& index,
                             int32_t step) noexcept
    : value_(value), index_(index), step_(step) {}

IndentedLines::IndentedLines(const ujson::TJSONDocument& document, IndentedLineIndex& index,
                             int32_t step) noexcept
    : value_(&document.Root()), index_(index), step_(step), sequence_(document.IsSequence()) {}

int64_t IndentedLines::LineCount() const {
  if (!sequence_) return index_.Lines(value_);
  // A sequence is written as its array would be, without the brackets' lines.
  const int32_t count = MemberCount(value_);
  if (count == 0) return 1;
  if (!ujson::BreaksLines(count)) return index_.Lines(MemberValue(value_, 0));
  return index_.Lines(value_) - 2;
}

int64_t IndentedLines::LinesSoFar() const {
  if (counted_) return *counted_;
  const TZAbstractObject* counted = CountedValue();
  int64_t seen = index_.LinesSeen(counted);
  // A sequence's text has no line for its opening bracket.
  if (counted == value_ && sequence_ && seen > 0) --seen;
  return std::max(seen, std::min(LinesOfMembers(), kLinesBeforeCount));
}

int64_t IndentedLines::LinesOfMembers() const {
  const TZAbstractObject* value = value_;
  bool sequence = sequence_;
  // Every member takes a line at least; one member shares its container's lines.
  while (true) {
    const int32_t count = MemberCount(value);
    if (count == 0) return 1;
    if (const auto known = index_.KnownLines(value)) {
      return sequence && ujson::BreaksLines(count) ? *known - 2 : *known;
    }
    if (ujson::BreaksLines(count)) return sequence ? count : count + 2;
    value = MemberValue(value, 0);
    sequence = false;
  }
}

const TZAbstractObject* IndentedLines::CountedValue() const noexcept {
  return sequence_ && MemberCount(value_) == 1 ? MemberValue(value_, 0) : value_;
}

bool IndentedLines::CountSome(int64_t work) {
  if (counted_) return true;
  if (!index_.CountSome(CountedValue(), work)) return false;
  counted_ = LineCount();
  return true;
}

std::string IndentedLines::Line(int64_t index) const {
  if (index < 0) return {};
  LineOutput out(1, nullptr);
  LineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, index)) return {};
  walk.Run();
  return out.Take();
}

void IndentedLines::AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                                std::vector<std::string>& lines) const {
  if (first < 0 || count <= 0) return;
  LineOutput out(count, max_bytes, lines);
  LineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, first)) return;
  walk.Run();
  out.FinishList();
}

bool IndentedLines::WriteLines(int64_t first, int64_t count, const TextSink& sink) const {
  if (first < 0 || count <= 0) return true;
  LineOutput out(count, &sink);
  LineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, first)) return true;
  walk.Run();
  out.Flush();
  return !out.Stopped();
}

}  // namespace vantory
