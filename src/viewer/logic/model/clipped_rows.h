// Qt counts rows in int: a container of more members or items than that shows
// its first ones in the tree and the list, and the window says so.
#pragma once

#include <QString>
#include <cstddef>

namespace vantory {

// The status bar's note for a container of count children, or an empty text
// when every child has its row.
QString ClippedRowsNote(std::size_t count);

}  // namespace vantory
