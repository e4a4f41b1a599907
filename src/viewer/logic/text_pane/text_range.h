// The bytes of a text pane's text between two positions.
#pragma once

#include "text_pane/line_source.h"
#include "text_pane/pane_lines.h"
#include "text_pane/text_position.h"

namespace vantory {

// Writes [from, to) with the source's line breaks, in chunks; false when the
// sink stopped it.
bool WriteRange(const PaneLines& lines, TextPosition from, TextPosition to, const TextSink& sink);
// The same straight from a source, as a copy on another thread reads it.
bool WriteRange(const LineSource& source, TextPosition from, TextPosition to, const TextSink& sink);

}  // namespace vantory
