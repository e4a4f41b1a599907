// Which lines of a node's indented text show a query result.
#include "query/result_lines.h"

#include <ujson/indented_layout.h>

#include "document/indexed_document.h"
#include "lines/indexed_layout_walk.h"

namespace vantory {

bool LineShowsResult(const ujson::TZAbstractObject& value, bool sequence, IndentedLineIndex& index,
                     int64_t line, const QueryResults& results) {
  if (line < 0) return false;
  const ujson::TZAbstractObject* current = &value;
  int64_t first = 0;  // the line where current's text starts
  if (sequence) {
    if (results.Contains(current)) return true;
    // No brackets: the values follow one another from the first line.
    const IndentedLineIndex::Member member = index.MemberAt(current, line);
    if (member.index >= MemberCount(current)) return false;
    current = MemberValue(current, member.index);
    first = member.lines_before;
  }
  // Down from the outermost value on the line to the innermost, none of whose
  // lines need counting past the line asked for.
  while (current != nullptr) {
    if (results.Contains(current)) return true;
    const int32_t count = MemberCount(current);
    if (count == 0) return false;
    if (ujson::BreaksLines(count)) {
      if (line == first) return false;  // the opening bracket's own line
      const IndentedLineIndex::Member member = index.MemberAt(current, line - first - 1);
      if (member.index >= count) return false;  // the closing bracket's
      first += 1 + member.lines_before;
      current = MemberValue(current, member.index);
    } else {
      // An only member starts on its container's first line.
      current = MemberValue(current, 0);
    }
  }
  return false;
}

// As above, step for step, with the indexed text's line index.
bool LineShowsResult(ujson::IndexedNode value, bool sequence, IndexedLineIndex& index, int64_t line,
                     const QueryResults& results) {
  if (line < 0) return false;
  const ujson::JsonIndex& text = index.Index();
  const auto marked = [&results](ujson::IndexedNode node) {
    return results.Contains(IndexedDocument::HandleOf(node));
  };
  ujson::IndexedNode current = value;
  int64_t first = 0;  // the line where current's text starts
  if (sequence) {
    if (marked(current)) return true;
    const IndexedLineIndex::Member member = index.MemberAt(current, line);
    if (member.index >= text.Count(current)) return false;
    current = member.child.value;
    first = member.lines_before;
  }
  while (true) {
    if (marked(current)) return true;
    const std::size_t count = IsContainer(text, current) ? text.Count(current) : 0;
    if (count == 0) return false;
    if (BreaksLines(count)) {
      if (line == first) return false;  // the opening bracket's own line
      const IndexedLineIndex::Member member = index.MemberAt(current, line - first - 1);
      if (member.index >= count) return false;  // the closing bracket's
      first += 1 + member.lines_before;
      current = member.child.value;
    } else {
      // An only member starts on its container's first line.
      current = text.Child(current, 0).value;
    }
  }
}

}  // namespace vantory
