// What each copy command puts on the clipboard for a member, item or node,
// named by its path from the top of the document.
#pragma once

#include <ujson/json_document.h>

#include <QString>
#include <optional>
#include <span>

#include "logic/display_format.h"
#include "logic/document_path.h"

namespace vantory {

enum class CopyKind { kValue, kKey, kIndented, kPath, kJqPath };

// The clipboard text of kind for the value at path; none where there is nothing
// to copy (a key for an item or the top level, a path that leads nowhere). The
// top of a sequence is its values in turn, one per line.
std::optional<QString> PathCopyText(const ujson::TJSONDocument& document,
                                    std::span<const PathStep> path, CopyKind kind,
                                    const DisplayFormat& format);

}  // namespace vantory
