// The item role that gives a container's count ("[100]", "{12}"), which views
// draw muted beside the item's own text and never put into it.
#pragma once

#include <Qt>

namespace vantory {

inline constexpr int kCountRole = Qt::UserRole + 1;

}  // namespace vantory
