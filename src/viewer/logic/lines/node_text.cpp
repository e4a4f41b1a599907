// The text pane's content for a node: its value as indented JSON.
#include "lines/node_text.h"

#include <ujson/json_array.h>
#include <ujson/json_object.h>

namespace vantory {

std::string NodeText(const ujson::TZAbstractObject& value) {
  constexpr int32_t kStep = 2;
  switch (value.Kind()) {
    case ujson::ValueKind::kObject:
      return value.As<ujson::TJSONObject>()->AsIndentedText(kStep);
    case ujson::ValueKind::kArray:
      return value.As<ujson::TJSONArray>()->AsIndentedText(kStep);
    default:
      // A scalar at the top of a document shows as its JSON text.
      return ujson::TJSONObject::ValueText(&value);
  }
}

}  // namespace vantory
