// The text pane's content for a node: its value as indented JSON.
#pragma once

#include <ujson/values.h>

#include <string>

namespace vantory {

// AsIndentedText with step 2 of an object or array, as the library's bytes
// (CR LF line ends); a scalar's JSON text.
std::string NodeText(const ujson::TZAbstractObject& value);

}  // namespace vantory
