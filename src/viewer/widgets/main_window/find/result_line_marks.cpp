// Marks a query's results in the text pane.
#include "main_window/find/result_line_marks.h"

#include <QWidget>

#include "document/indexed_document.h"
#include "main_window/find/find_bar.h"
#include "query/query_results.h"
#include "query/query_runner.h"
#include "query/result_lines.h"
#include "query/result_marks.h"
#include "view/document_view.h"
#include "views/text_view.h"

namespace vantory {

ResultLineMarks::ResultLineMarks(DocumentView& view, FindBar& find, TextView& text, QObject* parent)
    : QObject(parent), view_(view), find_(find) {
  // Asked only for the lines being painted, so a million results in a
  // gigabyte's root cost a screen's worth of lookups.
  text.SetLineMarks([this](int64_t line) { return Marked(line); }, ResultMarks::Background());
  connect(&find_, &FindBar::QueryResultsChanged, &text, [&text] { text.viewport()->update(); });
}

bool ResultLineMarks::Marked(int64_t line) const {
  const QueryResults* results = find_.Query().Results().get();
  if (results == nullptr || results->Size() == 0) return false;
  // Results of a document no longer shown mark nothing in this one.
  if (view_.Indexed()) {
    const IndexedDocument* indexed = results->Indexed();
    const ValueHandle node = view_.NodeHandle();
    IndexedLineIndex* lines = view_.IndexedLines();
    if (indexed == nullptr || indexed != view_.Shown() || node.IsAbsent() || lines == nullptr)
      return false;
    const bool sequence = indexed->IsSequence() && node == indexed->Root();
    return LineShowsResult(IndexedDocument::NodeOf(node), sequence, *lines, line, *results);
  }
  const ujson::TZAbstractObject* node = view_.NodeValue();
  if (node == nullptr || results->Document() != view_.Document()) return false;
  return LineShowsResult(*node, view_.IsSequenceTop(node), view_.LineIndex(), line, *results);
}

}  // namespace vantory
