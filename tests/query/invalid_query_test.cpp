// Queries that are not well-formed or not valid: rejected, with the column at fault.
#include <gtest/gtest.h>
#include <ujson/query/query.h>

#include <string>

namespace {

using ujson::query::Query;
using ujson::query::QueryError;

struct Invalid {
  const char* query;
  int column;
};

TEST(QueryInvalid, RejectedAtTheirColumn) {
  const Invalid cases[] = {
      {"", 1},
      {" $", 1},
      {"$ ", 2},
      {"$.a\n", 4},
      {"a", 1},
      {"@", 1},
      {"$.a.", 5},
      {"$..", 4},
      {"$. a", 3},
      {"$.. a", 4},
      {"$.1", 3},
      {"$a", 2},
      {"$[01]", 3},
      {"$[-0]", 3},
      {"$[-0:]", 3},
      {"$[1:2:-0]", 7},
      {"$[9007199254740992]", 3},
      {"$[-9007199254740992]", 3},
      {"$[0:9007199254740992]", 5},
      {"$[1", 4},
      {"$[1 2]", 5},
      {"$[]", 3},
      {"$[1,]", 5},
      {"$['a'", 6},
      {"$['a\\x']", 5},
      {"$[\"\\'\"]", 4},
      {"$['\\uD800']", 4},
      {"$['\\uDC00']", 4},
      {"$['\\uD800\\u0041']", 4},
      {"$['\\u12G4']", 4},
      {"$['\x01']", 4},
      {"$['\xff']", 4},
      {"$.\xc3", 3},
      {"$[@]", 3},
      {"$[?@.a == @.*]", 11},
      {"$[?@.* == 1]", 4},
      {"$[?@..a == 1]", 4},
      {"$[?@[0:1] == 1]", 4},
      {"$[?@['a','b'] == 1]", 4},
      {"$[?length(@.*) == 1]", 11},
      {"$[?length(@)]", 4},
      {"$[?value(@.a)]", 4},
      {"$[?count(@.*)]", 4},
      {"$[?match(@.a, 'x') == true]", 4},
      {"$[?true == match(@.a, 'x')]", 12},
      {"$[?count(1) == 1]", 10},
      {"$[?count(@.a == 1) == 1]", 10},
      {"$[?length(@.a == 1) == 1]", 11},
      {"$[?length(match(@, 'a')) == 1]", 11},
      {"$[?length(@.a, @.b) == 1]", 16},
      {"$[?length() == 1]", 4},
      {"$[?match(@.a)]", 4},
      {"$[?foo(@)]", 4},
      {"$[?Length(@) == 1]", 4},
      {"$[?length (@) == 1]", 10},
      {"$[?true]", 4},
      {"$[?1]", 4},
      {"$[?'a']", 4},
      {"$[?tru == 1]", 4},
      {"$[?True == 1]", 4},
      {"$[?@.a = 1]", 8},
      {"$[?@.a == 1 == 2]", 13},
      {"$[?!@.a == 1]", 9},
      {"$[?@.a == 01]", 11},
      {"$[?@.a == 1.]", 13},
      {"$[?@.a == .1]", 11},
      {"$[?@.a == 1e]", 13},
      {"$[?@.a == -]", 12},
      {"$[?@.a &&]", 10},
      {"$[?@.a & @.b]", 8},
      {"$[?(@.a]", 8},
      {"$[?@.a)]", 7},
      {"$[?]", 4},
      {"$[?@.a == [1]]", 11},
  };
  for (const Invalid& c : cases) {
    try {
      Query::Parse(c.query);
      ADD_FAILURE() << "accepted: " << c.query;
    } catch (const QueryError& error) {
      EXPECT_EQ(error.Column(), c.column) << c.query << ": " << error.what();
      EXPECT_FALSE(error.Message().empty());
    }
  }
}

TEST(QueryInvalid, ColumnsCountCharactersNotBytes) {
  try {
    Query::Parse("$.\xc3\xa9\xc3\xa9.");
    ADD_FAILURE();
  } catch (const QueryError& error) {
    EXPECT_EQ(error.Column(), 6);
  }
}

TEST(QueryInvalid, NestingIsBounded) {
  std::string deep = "$[?";
  for (int i = 0; i < 1000; ++i) deep += "(";
  deep += "@.a";
  for (int i = 0; i < 1000; ++i) deep += ")";
  deep += "]";
  EXPECT_THROW(Query::Parse(deep), QueryError);
  std::string nested = "$";
  for (int i = 0; i < 1000; ++i) nested += "[?@";
  for (int i = 0; i < 1000; ++i) nested += "]";
  EXPECT_THROW(Query::Parse(nested), QueryError);
}

TEST(QueryInvalid, ValidEdgesAreAccepted) {
  const char* const valid[] = {
      "$",
      "$ .a [0]",
      "$[ 'a' , \"b\" ]",
      "$.true.null.false",
      "$._a1.\xc3\xa9",
      "$[9007199254740991]",
      "$[-9007199254740991]",
      "$[::-9007199254740991]",
      "$[?@.a==1&&@.b==2||!@.c]",
      "$[ ?@ ]",
      "$[?( @.a )]",
      "$[?! ( @.a )]",
      "$[?@.a == -0]",
      "$[?@.a == -0.5e+3]",
      "$[?@.a == 1E2]",
      "$[?@ == $]",
      "$[?@.a == \"\\u00e9\\uD83D\\uDE00\\/\\b\"]",
      "$['\\'', \"\\\"\", '\"', \"'\"]",
      "$[?length(@) == 1 && count(@.*) > 0]",
      "$[?match(@.a, 'x') && search(@.b, @.c)]",
      "$[?count(@..a) >= value(@.b)]",
      "$[?value(@[?@ > 1]) == 2]",
      "$[?length(length(@)) == 1]",
      "$[?match(@, '(')]",  // not an I-Regexp: never true, but valid
  };
  for (const char* query : valid) EXPECT_NO_THROW(Query::Parse(query)) << query;
}

}  // namespace
