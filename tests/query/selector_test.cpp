// Selectors and segments: what each selects, in which order, at which path.
#include <gtest/gtest.h>

#include <string>

#include "query_support.h"

namespace {

using query_test::Paths;
using query_test::Values;

constexpr std::string_view kStore = R"({ "store": {
    "book": [
      { "category": "reference", "author": "Nigel Rees",
        "title": "Sayings of the Century", "price": 8.95 },
      { "category": "fiction", "author": "Evelyn Waugh",
        "title": "Sword of Honour", "price": 12.99 },
      { "category": "fiction", "author": "Herman Melville",
        "title": "Moby Dick", "isbn": "0-553-21311-3", "price": 8.99 },
      { "category": "fiction", "author": "J. R. R. Tolkien",
        "title": "The Lord of the Rings", "isbn": "0-395-19395-8", "price": 22.99 }
    ],
    "bicycle": { "color": "red", "price": 399 } } })";

struct Case {
  const char* query;
  const char* expected;
};

TEST(QuerySelectors, StoreExamples) {
  const Case cases[] = {
      {"$.store.book[*].author",
       R"(["Nigel Rees","Evelyn Waugh","Herman Melville","J. R. R. Tolkien"])"},
      {"$..author", R"(["Nigel Rees","Evelyn Waugh","Herman Melville","J. R. R. Tolkien"])"},
      {"$.store..price", "[8.95,12.99,8.99,22.99,399]"},
      {"$..book[2].title", R"(["Moby Dick"])"},
      {"$..book[-1].title", R"(["The Lord of the Rings"])"},
      {"$..book[0,1].title", R"(["Sayings of the Century","Sword of Honour"])"},
      {"$..book[:2].title", R"(["Sayings of the Century","Sword of Honour"])"},
      {"$..book[?@.isbn].title", R"(["Moby Dick","The Lord of the Rings"])"},
      {"$..book[?@.price<10].title", R"(["Sayings of the Century","Moby Dick"])"},
      {"$.store.bicycle", R"([{"color":"red","price":399}])"},
      {"$['store']['bicycle'][\"color\"]", R"(["red"])"},
  };
  for (const Case& c : cases) EXPECT_EQ(Values(c.query, kStore), c.expected) << c.query;
  EXPECT_EQ(Paths("$.store.book[*].author", kStore),
            "$['store']['book'][0]['author'] $['store']['book'][1]['author'] "
            "$['store']['book'][2]['author'] $['store']['book'][3]['author']");
}

TEST(QuerySelectors, NameWildcardAndIndex) {
  const std::string_view json = R"({"o": {"j j": {"k.k": 3}, "'": 1, "a": [0, 1]}, "a": "x"})";
  const Case cases[] = {
      {"$.o['j j']['k.k']", "[3]"},
      {R"($.o["j j"]["k.k"])", "[3]"},
      {R"($.o['\''])", "[1]"},
      {"$.o.A", "[]"},   // names are exact, case included
      {"$.a[0]", "[]"},  // an index selects nothing from a string
      {"$.o.a[1]", "[1]"},
      {"$.o.a[-1]", "[1]"},
      {"$.o.a[-3]", "[]"},
      {"$.o.a[2]", "[]"},
      {"$[*]", R"([{"j j":{"k.k":3},"'":1,"a":[0,1]},"x"])"},
      {"$.o.a[0,0,1]", "[0,0,1]"},
      {"$.o.a.*", "[0,1]"},
      {"$.a.*", "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Values(c.query, json), c.expected) << c.query;
}

TEST(QuerySelectors, Slices) {
  const std::string_view json = R"(["a","b","c","d","e","f","g"])";
  const Case cases[] = {
      {"$[1:3]", R"(["b","c"])"},
      {"$[5:]", R"(["f","g"])"},
      {"$[1:5:2]", R"(["b","d"])"},
      {"$[5:1:-2]", R"(["f","d"])"},
      {"$[::-1]", R"(["g","f","e","d","c","b","a"])"},
      {"$[-2:]", R"(["f","g"])"},
      {"$[:-5]", R"(["a","b"])"},
      {"$[1:2:0]", "[]"},
      {"$[-100:100:3]", R"(["a","d","g"])"},
      {"$[100:-100:-3]", R"(["g","d","a"])"},
      {"$[3:1]", "[]"},
      {"$[ 1 : 3 : 1 ]", R"(["b","c"])"},
      {"$[::]", R"(["a","b","c","d","e","f","g"])"},
  };
  for (const Case& c : cases) EXPECT_EQ(Values(c.query, json), c.expected) << c.query;
}

TEST(QuerySelectors, DescendantsComeBeforeTheirChildrenInTextOrder) {
  const std::string_view json = R"({"o": {"j": 1, "k": 2}, "a": [5, 3, [{"j": 4}, {"k": 6}]]})";
  EXPECT_EQ(Values("$..j", json), "[1,4]");
  EXPECT_EQ(Paths("$..j", json), "$['o']['j'] $['a'][2][0]['j']");
  EXPECT_EQ(Values("$..[0]", json), R"([5,{"j":4}])");
  EXPECT_EQ(
      Values("$..*", json),
      R"([{"j":1,"k":2},[5,3,[{"j":4},{"k":6}]],1,2,5,3,[{"j":4},{"k":6}],{"j":4},{"k":6},4,6])");
  EXPECT_EQ(Paths("$..*", json),
            "$['o'] $['a'] $['o']['j'] $['o']['k'] $['a'][0] $['a'][1] $['a'][2] "
            "$['a'][2][0] $['a'][2][1] $['a'][2][0]['j'] $['a'][2][1]['k']");
  EXPECT_EQ(Values("$..[*]", json), Values("$..*", json));
  EXPECT_EQ(Values("$.o..[*, *]", json), "[1,2,1,2]");
  EXPECT_EQ(Values("$.a..[0, 1]", json), R"([5,3,{"j":4},{"k":6}])");
  EXPECT_EQ(Values("$.a[2]..k", json), "[6]");
}

TEST(QuerySelectors, NullsAndLeftOutItems) {
  const std::string_view json = R"({"a": null, "b": [null], "c": [{}], "null": 1, "d": [1,,2]})";
  const Case cases[] = {
      {"$.a", "[null]"},
      {"$.a[0]", "[]"},
      {"$.a.d", "[]"},
      {"$.b[0]", "[null]"},
      {"$.b[*]", "[null]"},
      {"$.b[?@]", "[null]"},
      {"$.b[?@==null]", "[null]"},
      {"$.c[?@.d==null]", "[]"},
      {"$.null", "[1]"},
      {"$.d[*]", "[1,null,2]"},
      {"$.d[?@==null]", "[null]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Values(c.query, json), c.expected) << c.query;
  EXPECT_EQ(Paths("$.d[?@==null]", json), "$['d'][1]");
}

TEST(QuerySelectors, RepeatedNameSelectsTheFirstMember) {
  const std::string_view json = R"({"a": 1, "A": 2, "a": 3})";
  EXPECT_EQ(Values("$.a", json), "[1]");
  EXPECT_EQ(Values("$.*", json), "[1,2,3]");
  EXPECT_EQ(Paths("$.A", json), "$['A']");
}

TEST(QuerySelectors, NormalizedPathsEscapeNames) {
  const std::string_view json = R"({"'": 1, "\\": 2, "a\nb": 3, "\u000b": 4, "\u001F": 5,
                                    "\u007f\u00e9": 6, "\u0008\f\r\t": 7, "\"": 8})";
  EXPECT_EQ(Paths("$.*", json), R"($['\''] $['\\'] $['a\nb'] $['\u000b'] $['\u001f'] )"
                                "$['\x7f\xc3\xa9'] "
                                R"($['\b\f\r\t'] $['"'])");
}

TEST(QuerySelectors, BlanksBetweenSegmentsAndInsideBrackets) {
  const std::string_view json = R"({"a": {"b": [1, 2]}})";
  EXPECT_EQ(Values("$ .a\n['b' ]\t[ 0 , 1 ]", json), "[1,2]");
  EXPECT_EQ(Values("$..b", json), "[[1,2]]");
}

TEST(QuerySelectors, DeepNestingIsWalkedWithoutRecursion) {
  constexpr int kDepth = 100000;
  std::string json(kDepth, '[');
  json += R"({"x": 1})";
  json.append(kDepth, ']');
  EXPECT_EQ(Values("$..x", json), "[1]");
  EXPECT_EQ(Values("$..[?@.x == 1]", json), R"([{"x":1}])");
  const std::string path = Paths("$..x", json);
  EXPECT_EQ(path.size(), 1 + 3 * kDepth + 5);
  // Comparing two deep values is iterative too.
  EXPECT_EQ(Paths("$[?@ == $[1]]", "[" + json + "," + json + "]"), "$[0] $[1]");
}

}  // namespace
