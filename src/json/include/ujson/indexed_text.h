// Compact and indented JSON text of a value in an indexed text, written from
// the text itself: the same bytes as WriteCompactText and WriteIndentedText
// give for the value the library's parser reads there.
//
// Runs of text already in the writer's form are copied as they stand; only
// the leaves the writer writes otherwise (strings with escapes it writes
// differently, numbers whose text it normalises) are read and written by the
// library's own rules, one leaf at a time. Nesting depth is bounded by memory
// only.
#pragma once

#include <cstdint>

#include "json_index.h"
#include "text_output.h"

namespace ujson {

// The compact text of node, handed to sink in pieces of about 64 KB (a long
// string comes whole). A sequence's root gives its values in turn, CR LF
// between them, as TJSONDocument::AsText does. False when the sink stopped it.
bool WriteIndexedCompactText(const JsonIndex& index, IndexedNode node, const TextSink& sink);

// The indented text of node with step spaces per level, starting at indent,
// in pieces likewise. A sequence's root gives each value's indented text in
// turn, CR LF between them, as TJSONDocument::AsIndentedText does.
bool WriteIndexedIndentedText(const JsonIndex& index, IndexedNode node, int32_t step,
                              const TextSink& sink, int32_t indent = 0);

}  // namespace ujson
