// Where a member or item lies in a document, and how a path is written for people.
#pragma once

#include <ujson/values.h>

#include <QString>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "document/shown_document.h"
#include "document/value_handle.h"

namespace vantory {

// One step down from a container: to an object's member (by position, with its
// key) or to an array's item.
struct PathStep {
  int32_t index = 0;     // the member's position in its object, or the item's index
  bool member = false;   // true when the step goes into an object
  std::string_view key;  // the member's key, bytes in the active code page

  static PathStep Member(std::string_view key, int32_t position = 0) {
    return {position, true, key};
  }
  static PathStep Item(int32_t index) { return {index, false, {}}; }
  bool operator==(const PathStep& other) const = default;
};

// Steps from the top-level value; empty for the top-level value itself.
// Keys point into the document, which must outlive the path.
using DocumentPath = std::vector<PathStep>;

// JSONPath: "$", ".key" for identifiers, "['any key']" with ' and \ escaped, "[i]".
QString JsonPathText(std::span<const PathStep> path);
// jq: ".key", ".[\"a b\"]", ".[0]", "." for the top level.
QString JqPathText(std::span<const PathStep> path);

// The path of the member or item reached by following positions from root (each
// a member position in an object or an item index in an array). Stops early at
// a position that does not exist or a value that is no container.
DocumentPath PathFromPositions(const ujson::TZAbstractObject& root,
                               std::span<const int32_t> positions);

// The value a path leads to, or nullptr when it leads nowhere (or to an absent item).
const ujson::TZAbstractObject* ValueAtPath(const ujson::TZAbstractObject& root,
                                           std::span<const PathStep> path);

// The same for a document walked through handles; ValueAtPath gives an absent
// handle where the value versions give nullptr. Keys point into document.
DocumentPath PathFromPositions(const ShownDocument& document, ValueHandle root,
                               std::span<const int32_t> positions);
ValueHandle ValueAtPath(const ShownDocument& document, ValueHandle root,
                        std::span<const PathStep> path);

}  // namespace vantory
