// Runs a query over a JSON text and shows its result as text, for tables of cases.
#pragma once

#include <ujson/json_document.h>
#include <ujson/json_object.h>
#include <ujson/query/query.h>

#include <string>
#include <string_view>

namespace query_test {

inline std::string ArrayText(const ujson::query::NodeList& nodes) {
  std::string out = "[";
  for (std::size_t i = 0; i < nodes.Size(); ++i) {
    if (i > 0) out += ',';
    out += ujson::TJSONObject::ValueText(&nodes.Value(i));
  }
  return out + "]";
}

// The selected values as one JSON array text, e.g. [1,"a"]. The values
// selected without their paths must be the same, in the same order.
inline std::string Values(std::string_view query, std::string_view json) {
  const auto document = ujson::TJSONDocument::Parse(json);
  const ujson::query::Query parsed = ujson::query::Query::Parse(query);
  const std::string with_paths = ArrayText(parsed.Select(document->Root()));
  const std::string alone = ArrayText(parsed.SelectValues(document->Root()));
  return with_paths == alone ? with_paths : with_paths + " but without paths " + alone;
}

// The normalized paths of the selected nodes, separated by blanks.
inline std::string Paths(std::string_view query, std::string_view json) {
  const auto document = ujson::TJSONDocument::Parse(json);
  const ujson::query::NodeList nodes = ujson::query::Query::Parse(query).Select(document->Root());
  std::string out;
  for (std::size_t i = 0; i < nodes.Size(); ++i) {
    if (i > 0) out += ' ';
    nodes.AppendPath(i, out);
  }
  return out;
}

}  // namespace query_test
