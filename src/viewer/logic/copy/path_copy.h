// What each copy command puts on the clipboard for a member, item or node,
// named by its path from the top of the document.
#pragma once

#include <QByteArray>
#include <optional>
#include <span>

#include "document/shown_document.h"
#include "document/value_handle.h"
#include "model/document_path.h"
#include "text/display_format.h"

namespace vantory {

// kJson is the value as compact JSON whatever its kind (Ctrl+C in the tree).
enum class CopyKind { kValue, kKey, kIndented, kPath, kJqPath, kJson };

// The clipboard text of kind for value, the node of document at path, as
// UTF-8 with LF line ends; none where there is nothing to copy (a key for an
// item or the top level). An absent value (an item left out, a path that
// leads nowhere) copies as null. The top of a sequence is its values in turn,
// one per line.
std::optional<QByteArray> PathCopyBytes(const ShownDocument& document,
                                        std::span<const PathStep> path, ValueHandle value,
                                        CopyKind kind, const DisplayFormat& format);

// Whether writing the text of kind may take long: a container's JSON.
bool MayTakeLong(const ShownDocument& document, ValueHandle value, CopyKind kind);

// About the bytes a container's copy of kind will take, found without
// writing it: its compact size (for a text read through an index, the bytes
// the value spans), which an indented text only exceeds. Zero for the kinds
// that never take long.
qint64 MeasureCopyBytes(const ShownDocument& document, ValueHandle value, CopyKind kind);

}  // namespace vantory
