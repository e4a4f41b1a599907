// Which lines of a node's indented text show a query result, found one line at
// a time from the line index, so that only the lines in sight cost anything.
#pragma once

#include <ujson/values.h>

#include <cstdint>

#include "lines/indented_line_index.h"
#include "lines/indexed_line_index.h"
#include "query/query_results.h"

namespace vantory {

// Whether line (0-based) of value's text, as the text pane shows it (a
// sequence's values one after another), belongs to a result: to a result's own
// text, or to a container that is one. The work is the depth of the value on
// that line: one line lookup and one search of the results a level.
bool LineShowsResult(const ujson::TZAbstractObject& value, bool sequence, IndentedLineIndex& index,
                     int64_t line, const QueryResults& results);
// The same for a value of an indexed text, whose results are named by offset.
bool LineShowsResult(ujson::IndexedNode value, bool sequence, IndexedLineIndex& index, int64_t line,
                     const QueryResults& results);

}  // namespace vantory
