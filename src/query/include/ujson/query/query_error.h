// The error a query text that is not a valid JSONPath query raises.
#pragma once

#include <ujson/exceptions.h>

#include <cstdint>
#include <string>

namespace ujson::query {

// Says what is wrong with a query and where: Column() is the 1-based
// character (Unicode scalar value) of the query at which the fault lies.
class QueryError : public Exception {
 public:
  QueryError(std::string message, int32_t column) : Exception(std::move(message)) {
    SetPosition(column);
  }
  int32_t Column() const noexcept { return Position(); }
};

}  // namespace ujson::query
