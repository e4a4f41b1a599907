// Generated documents of mixed shape and a chosen size, written straight to a
// file so that even a gigabyte is never held while it is made.
#pragma once

#include <cstddef>
#include <string>

namespace vantory::bench {

// Writes an object of about target_bytes to path: one array of 1,000,000 items
// (numbers, short strings, small objects), then records with objects, arrays,
// short and long strings, numbers, booleans, nulls and paths 10 deep. Returns
// the bytes written, or 0 when the file cannot be written.
std::size_t WriteMixedDocument(const std::string& path, std::size_t target_bytes);

}  // namespace vantory::bench
