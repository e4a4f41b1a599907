// The path of the innermost value under the caret in a value's indented text,
// found from the layout rule and line counts without making the text.
#pragma once

#include <ujson/values.h>

#include <cstdint>

#include "lines/indented_line_index.h"
#include "model/document_path.h"
#include "text_pane/text_position.h"

namespace vantory {

// value's indented text is the one the text pane shows: the library's layout
// with the given step, or, for a sequence, its values' texts one after another.
// The path is relative to value, empty for value itself. On a key, or in the
// blanks before a member, the caret gives that member; on a bracket, a comma
// or past a line's text, the container that owns it. The work is the depth of
// the value under the caret, plus the index's line lookups.
DocumentPath CaretPath(const ujson::TZAbstractObject& value, IndentedLineIndex& lines,
                       TextPosition caret, int32_t step = 2, bool sequence = false);

}  // namespace vantory
