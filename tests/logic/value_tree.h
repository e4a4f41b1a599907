// Trees over values made in a test, without a whole document to show: a
// parsed document's handles are its values' addresses, so any parsed
// document's walk reaches them.
#pragma once

#include <ujson/ujson.h>

#include "document/parsed_document.h"
#include "model/element_tree.h"

namespace vantory::testing {

inline const ParsedDocument& ValueWalk() {
  static const ParsedDocument walk(ujson::TJSONDocument::Parse("null"));
  return walk;
}

inline ElementTree TreeOf(const ujson::TZAbstractObject& root, bool all_containers = false) {
  return ElementTree(ValueWalk(), ParsedDocument::HandleOf(&root), all_containers);
}

inline const ujson::TZAbstractObject* ValueOf(ValueHandle handle) {
  return ParsedDocument::ValueOf(handle);
}

}  // namespace vantory::testing
