#include "text_pane/caret_path.h"

#include <ujson/children.h>
#include <ujson/indented_layout.h>
#include <ujson/json_object.h>

#include <optional>
#include <vector>

namespace vantory {

namespace {

using ujson::TJSONObject;
using ujson::TZAbstractObject;

bool IsContainer(const TZAbstractObject* value) {
  return value != nullptr && (value->AsObject() != nullptr || value->AsArray() != nullptr);
}

// Where a value's text starts, and the indent it is written with.
struct Placed {
  const TZAbstractObject* value;
  int64_t line;
  int64_t column;
  int64_t indent;
};

// Walks down from the top value towards the caret, keeping the path.
class CaretWalk {
 public:
  CaretWalk(IndentedLineIndex& lines, TextPosition caret, int32_t step)
      : lines_(lines), line_(caret.line), byte_(static_cast<int64_t>(caret.byte)), step_(step) {}

  DocumentPath Run(Placed placed, bool sequence) {
    if (sequence && !EnterSequenceItem(placed)) return {};
    for (;;) {
      std::optional<int64_t> past;
      if (Step(placed, past)) continue;
      if (!past) return path_;
      return Climb(*past);
    }
  }

 private:
  // The sequence's values stand one after another at indent 0, without brackets.
  bool EnterSequenceItem(Placed& placed) {
    const IndentedLineIndex::Member member = lines_.MemberAt(placed.value, line_);
    if (member.index >= ujson::ChildCount(*placed.value)) return false;
    Enter(PathStep::Item(member.index), false);
    placed = {ujson::ChildAt(*placed.value, member.index), member.lines_before, 0, 0};
    return true;
  }

  // One level down; true when placed moved to a child, else the walk is over
  // at path_ or, with past set, the caret lies beyond the value's end.
  bool Step(Placed& placed, std::optional<int64_t>& past) {
    const int32_t count = placed.value != nullptr ? ujson::ChildCount(*placed.value) : 0;
    if (!IsContainer(placed.value) || count == 0) {
      const int64_t end =
          placed.column + static_cast<int64_t>(TJSONObject::ValueText(placed.value).size());
      if (byte_ > end) past = end;
      return false;
    }
    if (!ujson::BreaksLines(count)) return EnterOnlyChild(placed);
    return EnterMemberLine(placed, count, past);
  }

  // "{" key ": " value "}" (or "[" value "]") on the lines of the value.
  bool EnterOnlyChild(Placed& placed) {
    const TJSONObject* object = placed.value->AsObject();
    const std::string_view key = object != nullptr ? object->KeyAt(0) : std::string_view();
    const int64_t child_column = placed.column + 1 + (object != nullptr ? KeyWidth(key) : 0);
    const bool first_line = line_ == placed.line;
    if (first_line && byte_ <= placed.column) return false;
    Enter(object != nullptr ? PathStep::Member(key, 0) : PathStep::Item(0), true);
    if (first_line && byte_ < child_column) return false;  // on the key
    placed = {ujson::ChildAt(*placed.value, 0), placed.line, child_column, placed.indent};
    return true;
  }

  // Two or more: "{" alone, a line per member (or more), "}" alone at the indent.
  bool EnterMemberLine(Placed& placed, int32_t count, std::optional<int64_t>& past) {
    if (line_ <= placed.line) return false;
    const IndentedLineIndex::Member member = lines_.MemberAt(placed.value, line_ - placed.line - 1);
    if (member.index >= count) {
      if (byte_ > placed.indent + 1) past = placed.indent + 1;
      return false;
    }
    const TJSONObject* object = placed.value->AsObject();
    const std::string_view key =
        object != nullptr ? object->KeyAt(member.index) : std::string_view();
    const int64_t inner = placed.indent + step_;
    const int64_t member_line = placed.line + 1 + member.lines_before;
    const int64_t child_column = inner + (object != nullptr ? KeyWidth(key) : 0);
    Enter(object != nullptr ? PathStep::Member(key, member.index) : PathStep::Item(member.index),
          false);
    if (line_ == member_line && byte_ < child_column) return false;  // the blanks or the key
    placed = {ujson::ChildAt(*placed.value, member.index), member_line, child_column, inner};
    return true;
  }

  // The quoted key and ": ".
  static int64_t KeyWidth(std::string_view key) {
    return static_cast<int64_t>(TJSONObject::QuoteText(key).size()) + 2;
  }

  void Enter(const PathStep& step, bool only_child) {
    path_.push_back(step);
    only_child_.push_back(only_child);
  }

  // The caret lies past a value's end on its last line: an only child's
  // container closes right after it ("}"), anything else is followed there by
  // a comma or the line's end, which belong to the container.
  DocumentPath Climb(int64_t end) {
    while (!path_.empty()) {
      const bool only_child = only_child_.back();
      path_.pop_back();
      only_child_.pop_back();
      if (!only_child || byte_ <= ++end) break;
    }
    return path_;
  }

  IndentedLineIndex& lines_;
  int64_t line_;
  int64_t byte_;
  int32_t step_;
  DocumentPath path_;
  std::vector<bool> only_child_;  // per step of path_: its container has one child
};

}  // namespace

DocumentPath CaretPath(const TZAbstractObject& value, IndentedLineIndex& lines, TextPosition caret,
                       int32_t step, bool sequence) {
  return CaretWalk(lines, caret, step).Run({&value, 0, 0, 0}, sequence);
}

}  // namespace vantory
