// A generated JSON object of a chosen number of root members, nested objects and
// arrays among them, with one root member per line as pasted text often has.
#pragma once

#include <cstdint>
#include <string>

namespace vantory::bench {

std::string LargeDocument(int32_t root_members);

}  // namespace vantory::bench
