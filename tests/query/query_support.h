// Runs a query over a JSON text and shows its result as text, for tables of cases.
#pragma once

#include <ujson/json_document.h>
#include <ujson/json_index.h>
#include <ujson/json_object.h>
#include <ujson/query/query.h>

#include <memory>
#include <string>
#include <string_view>

namespace query_test {

// The text indexed with recorded containers and checkpoints even when small;
// nullptr for a text the index does not take (not strict JSON).
inline std::unique_ptr<ujson::JsonIndex> SmallIndex(std::string_view json) {
  ujson::JsonIndexOptions options;
  options.smallest_recorded = 16;
  options.checkpoint_step = 4;
  return ujson::JsonIndex::Build(json, options).index;
}

inline std::string IndexedArrayText(const ujson::JsonIndex& index,
                                    const ujson::query::IndexedNodeList& nodes) {
  std::string out = "[";
  for (std::size_t i = 0; i < nodes.Size(); ++i) {
    if (i > 0) out += ',';
    out += ujson::TJSONObject::ValueText(&index.ReadValue(nodes.Value(i))->Root());
  }
  return out + "]";
}

// What an indexed run differs in from a parsed one, as a note: nothing when
// it agrees, or when the text is not one the index takes.
inline std::string IndexedDisagreement(std::string_view query, std::string_view json,
                                       const std::string& parsed, bool paths) {
  const auto index = SmallIndex(json);
  if (index == nullptr) return {};
  const ujson::query::IndexedNodeList nodes = ujson::query::Query::Parse(query).Select(*index);
  std::string indexed;
  if (paths) {
    for (std::size_t i = 0; i < nodes.Size(); ++i) {
      if (i > 0) indexed += ' ';
      nodes.AppendPath(i, indexed);
    }
  } else {
    indexed = IndexedArrayText(*index, nodes);
  }
  return indexed == parsed ? std::string() : " but indexed " + indexed;
}

inline std::string ArrayText(const ujson::query::NodeList& nodes) {
  std::string out = "[";
  for (std::size_t i = 0; i < nodes.Size(); ++i) {
    if (i > 0) out += ',';
    out += ujson::TJSONObject::ValueText(&nodes.Value(i));
  }
  return out + "]";
}

// The selected values as one JSON array text, e.g. [1,"a"]. The values
// selected without their paths, and those selected from the same text
// indexed, must be the same, in the same order.
inline std::string Values(std::string_view query, std::string_view json) {
  const auto document = ujson::TJSONDocument::Parse(json);
  const ujson::query::Query parsed = ujson::query::Query::Parse(query);
  const std::string with_paths = ArrayText(parsed.Select(document->Root()));
  const std::string alone = ArrayText(parsed.SelectValues(document->Root()));
  const std::string indexed = IndexedDisagreement(query, json, with_paths, false);
  return with_paths == alone ? with_paths + indexed
                             : with_paths + " but without paths " + alone + indexed;
}

// The normalized paths of the selected nodes, separated by blanks; the same
// text indexed must give the same paths.
inline std::string Paths(std::string_view query, std::string_view json) {
  const auto document = ujson::TJSONDocument::Parse(json);
  const ujson::query::NodeList nodes = ujson::query::Query::Parse(query).Select(document->Root());
  std::string out;
  for (std::size_t i = 0; i < nodes.Size(); ++i) {
    if (i > 0) out += ' ';
    nodes.AppendPath(i, out);
  }
  return out + IndexedDisagreement(query, json, out, true);
}

}  // namespace query_test
