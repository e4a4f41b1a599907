// The text pane's content for a node: its value as indented JSON.
#pragma once

#include <values.h>

#include <QString>

namespace vantory {

// AsIndentedText with step 2 of an object or array, ready for an editor (LF line ends);
// empty for anything else.
QString NodeText(const ujson::TZAbstractObject& value);

}  // namespace vantory
