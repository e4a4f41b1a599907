// Reads a query text into its parsed form, checking syntax and types.
#pragma once

#include <memory>
#include <string_view>

#include "parse/query_ast.h"

namespace ujson::query::detail {

// Raises QueryError, with the column of the fault, for any text that is not
// a well-formed and valid query.
std::unique_ptr<QueryPath> ParseQuery(std::string_view text);

}  // namespace ujson::query::detail
