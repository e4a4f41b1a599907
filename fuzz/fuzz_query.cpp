// A JSONPath query and a document from the fuzz input: the query is rejected
// with a column inside it, or it runs; every selected node's normalized path
// (when ASCII) is a query again that selects exactly that node. Never a crash or a hang.
#include <ujson/query/query.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "fuzz_checks.h"

namespace {

// The input: the query, a NUL, the document. Without a NUL, all of it is the
// query, run over a small document that has every kind of value.
constexpr std::string_view kDefaultDocument =
    R"({"a": [1, 2.5, "x", null, true, {"b": [], "c": {"'": -3}}], "d": 12345678901234567890})";

// Queries whose cost grows as a power of the document's size (a descendant
// walk or an absolute query inside a filter inside another) stay cheap
// enough only up to a small power.
bool CheapEnough(std::string_view query) {
  std::size_t degree = 0;
  for (std::size_t i = 0; i < query.size(); ++i) {
    if (query[i] == '$') ++degree;
    if (query.substr(i, 2) == "..") ++degree;
  }
  return degree <= 3;
}

void CheckPathsSelectOneNode(const ujson::query::NodeList& nodes,
                             const ujson::TZAbstractObject& root) {
  for (std::size_t i = 0; i < nodes.Size() && i < 64; ++i) {
    const std::string path = nodes.Path(i);
    // Names are bytes as the document has them; a query must be UTF-8, so
    // names beyond ASCII are left out rather than checked for well-formedness.
    bool ascii = true;
    for (char c : path) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) continue;
    try {
      const ujson::query::NodeList again = ujson::query::Query::Parse(path).Select(root);
      fuzz::Require(again.Size() == 1, "a normalized path does not select one node");
      fuzz::Require(again.Path(0) == path, "a normalized path does not select itself");
    } catch (const ujson::query::QueryError&) {
      fuzz::Require(false, "a normalized path is not a valid query");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const std::size_t split = input.find('\0');
  const std::string_view query_text = input.substr(0, split);
  const std::string_view document_text =
      split == std::string_view::npos ? kDefaultDocument : input.substr(split + 1);

  std::optional<ujson::query::Query> query;
  try {
    query = ujson::query::Query::Parse(query_text);
  } catch (const ujson::query::QueryError& error) {
    fuzz::Require(error.Column() >= 1 &&
                      static_cast<std::size_t>(error.Column()) <= query_text.size() + 1,
                  "a query error's column lies outside the query");
    fuzz::Require(!error.Message().empty(), "a query error without a message");
    return 0;
  }
  if (!CheapEnough(query_text)) return 0;
  std::unique_ptr<ujson::TJSONDocument> document;
  try {
    document = ujson::TJSONDocument::Parse(document_text);
  } catch (const ujson::Exception&) {
    return 0;
  }
  const ujson::query::NodeList nodes = query->Select(document->Root());
  CheckPathsSelectOneNode(nodes, document->Root());
  return 0;
}
