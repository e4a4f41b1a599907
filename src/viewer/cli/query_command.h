// vantory --query: runs a JSONPath query over a document and prints the result.
#pragma once

#include <QString>
#include <cstdio>

namespace vantory {

// Exit statuses of a query run.
inline constexpr int kQueryDone = 0;            // even when nothing was selected
inline constexpr int kQueryDocumentFailed = 1;  // the document could not be read or parsed
inline constexpr int kQueryInvalid = 2;         // the query is not a valid JSONPath query

// Reads file ("-" or empty: standard input) whole in the document dialect,
// runs query over it (a sequence of values is the array of them) and writes
// each selected node to out as compact JSON, or its normalized path with
// paths, one per line. Errors go to err, and nothing to out.
int RunQueryCommand(const QString& query, const QString& file, bool paths, std::FILE* out,
                    std::FILE* err);

}  // namespace vantory
