// JSONPath queries (RFC 9535) over the library's values.
//
// Query::Parse reads a query text and checks it whole before anything runs:
// its syntax, the types of function expressions (length, count, match,
// search, value), singular queries where a single value is needed, integers
// within +-(2^53-1), and I-Regexp patterns given as literals. A query the RFC
// calls invalid raises QueryError with the column of the fault.
//
// Select runs the query over a value and gives a NodeList in the RFC's order:
// for each input node in turn, each selector in turn; a descendant segment
// visits a node before its children, members and items in text order. Walks
// of any depth use explicit stacks, never recursion. Values are never
// copied: a node is a pointer and a step of its path (16 bytes each), so
// memory follows the number of nodes selected (each segment's, while the next
// one runs), not the size of the document.
//
// How the RFC's rules meet this library's values:
// - Names compare byte for byte, case included (unlike TJSONObject::Find).
//   An object may hold a name more than once: a name selector selects the
//   first such member, as the library's own lookups take the first; a
//   wildcard selects every member.
// - Numbers compare by value across the number classes: 1 == 1.0, and
//   integers of any length (64-bit and longer exact integers) compare
//   exactly with each other and with doubles. A number beyond the double
//   range compares as its nearest double, an infinity or zero.
// - An item left out of an array (as in [1,,2]) is null, as written.
// - Strings are UTF-8: length() counts Unicode scalar values (a byte that
//   does not start a well-formed sequence counts as one), and < compares
//   bytes, which is code point order.
// - match() and search() run I-Regexp (RFC 9485) patterns on RE2, in linear
//   time; a literal pattern is compiled once, when the query is read. A
//   pattern that is not an I-Regexp makes them false, as the RFC says; "^"
//   and "$" anchor, as in the RFC's mappings to other engines.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>

#include "indexed_node_list.h"
#include "node_list.h"
#include "query_error.h"

namespace ujson {
class TZAbstractObject;
}  // namespace ujson

namespace ujson::query {

namespace detail {
struct QueryPath;
}  // namespace detail

// A parsed query, ready to run over any number of documents:
//   const Query query = Query::Parse("$.store.book[?@.price < 10].title");
//   const NodeList titles = query.Select(document->Root());
//   for (std::size_t i = 0; i < titles.Size(); ++i) Show(titles.Value(i), titles.Path(i));
class Query {
 public:
  // Raises QueryError for a query that is not well-formed or not valid.
  static Query Parse(std::string_view text);

  Query(Query&&) noexcept;
  Query& operator=(Query&&) noexcept;
  ~Query();

  // The nodes the query selects from root, with their paths.
  NodeList Select(const TZAbstractObject& root) const;
  // The same nodes without their paths, for a caller that never asks for them
  // (HasPaths() is false): no location is recorded, which saves a step a node.
  NodeList SelectValues(const TZAbstractObject& root) const;
  // The same, given up soon after cancel is set (from any thread): nothing then.
  std::optional<NodeList> Select(const TZAbstractObject& root,
                                 const std::atomic<bool>& cancel) const;
  // The same nodes, in the same order and at the same paths, in an indexed
  // text: containers are walked through the index and only the leaves that
  // filters compare are read, so no value is made for the whole text.
  IndexedNodeList Select(const JsonIndex& index) const;
  std::optional<IndexedNodeList> Select(const JsonIndex& index,
                                        const std::atomic<bool>& cancel) const;

 private:
  explicit Query(std::unique_ptr<detail::QueryPath> path) noexcept;

  std::unique_ptr<detail::QueryPath> path_;
};

}  // namespace ujson::query
