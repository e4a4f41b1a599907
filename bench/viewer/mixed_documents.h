// Generated documents of mixed shape and a chosen size, written straight to a
// file so that even a gigabyte is never held while it is made.
#pragma once

#include <cstddef>
#include <string>

namespace vantory::bench {

// What each record has besides its usual members.
enum class RecordExtras : bool {
  kNone,
  // A "price" from 0 to 99.99 and a "name" that starts with one of several
  // words, a few of them with an "a", so that a filter on both selects some.
  kPriceAndWordName,
};

// Writes an object of about target_bytes to path: one array of 1,000,000 items
// (numbers, short strings, small objects), then records with objects, arrays,
// short and long strings, numbers, booleans, nulls and paths 10 deep. Returns
// the bytes written, or 0 when the file cannot be written.
std::size_t WriteMixedDocument(const std::string& path, std::size_t target_bytes,
                               RecordExtras extras = RecordExtras::kNone);

}  // namespace vantory::bench
