// Filter expressions: comparisons across kinds, logic, existence, numbers by value.
#include <gtest/gtest.h>

#include <string>

#include "query_support.h"

namespace {

using query_test::Paths;
using query_test::Values;

struct Case {
  const char* query;
  const char* expected;
};

TEST(QueryFilters, Examples) {
  const std::string_view json = R"({
    "a": [3, 5, 1, 2, 4, 6, {"b": "j"}, {"b": "k"}, {"b": {}}, {"b": "kilo"}],
    "o": {"p": 1, "q": 2, "r": 3, "s": 5, "t": {"u": 6}},
    "e": "f"})";
  const Case cases[] = {
      {"$.a[?@.b == 'kilo']", R"([{"b":"kilo"}])"},
      {"$.a[?(@.b == 'kilo')]", R"([{"b":"kilo"}])"},
      {"$.a[?@>3.5]", "[5,4,6]"},
      {"$.a[?@.b]", R"([{"b":"j"},{"b":"k"},{"b":{}},{"b":"kilo"}])"},
      {"$.o[?@<3, ?@<3]", "[1,2,1,2]"},
      {"$.a[?@<2 || @.b == \"k\"]", R"([1,{"b":"k"}])"},
      {"$.o[?@>1 && @<4]", "[2,3]"},
      {"$.o[?@.u || @.x]", R"([{"u":6}])"},
      {"$.a[?@.b == $.x]", "[3,5,1,2,4,6]"},
      {"$.a[?!@.b]", "[3,5,1,2,4,6]"},
      {"$.a[?!(@ > 2 && @ < 6)]", R"([1,2,6,{"b":"j"},{"b":"k"},{"b":{}},{"b":"kilo"}])"},
      {"$.o[?@ == $.o.t]", R"([{"u":6}])"},
      {"$.a[?@ > 'a']", "[]"},
      {"$.a[?@.b > 'j']", R"([{"b":"k"},{"b":"kilo"}])"},
      {"$[?@ == 'f']", R"(["f"])"},
      {"$[?@.*]", R"([[3,5,1,2,4,6,{"b":"j"},{"b":"k"},{"b":{}},{"b":"kilo"}],)"
                  R"({"p":1,"q":2,"r":3,"s":5,"t":{"u":6}}])"},
      {"$[?@[?@.b]]", R"([[3,5,1,2,4,6,{"b":"j"},{"b":"k"},{"b":{}},{"b":"kilo"}]])"},
      {"$.o[?@.u == 6 || @ == 1 && @ == 2]", R"([{"u":6}])"},  // && binds tighter
      {"$.o[?(@.u == 6 || @ == 1) && @ == 1]", "[1]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Values(c.query, json), c.expected) << c.query;
  EXPECT_EQ(Paths("$.a[?@.b == 'kilo']", json), "$['a'][9]");
}

// Each comparison holds for both members of the root, or for neither.
TEST(QueryFilters, ComparisonsAcrossKinds) {
  const std::string_view json = R"({"obj": {"x": "y"}, "arr": [2, 3]})";
  const struct {
    const char* expression;
    bool holds;
  } cases[] = {
      {"$.absent1 == $.absent2", true},
      {"$.absent1 <= $.absent2", true},
      {"$.absent == 'g'", false},
      {"$.absent1 != $.absent2", false},
      {"$.absent != 'g'", true},
      {"1 <= 2", true},
      {"1 > 2", false},
      {"13 == '13'", false},
      {"'a' <= 'b'", true},
      {"'a' > 'b'", false},
      {"$.obj == $.arr", false},
      {"$.obj != $.arr", true},
      {"$.obj == $.obj", true},
      {"$.obj != $.obj", false},
      {"$.arr == $.arr", true},
      {"$.arr != $.arr", false},
      {"$.obj == 17", false},
      {"$.obj != 17", true},
      {"$.obj <= $.arr", false},
      {"$.obj < $.arr", false},
      {"$.obj <= $.obj", true},
      {"$.arr <= $.arr", true},
      {"1 <= $.arr", false},
      {"1 >= $.arr", false},
      {"1 > $.arr", false},
      {"1 < $.arr", false},
      {"true <= true", true},
      {"true > true", false},
      {"null == null", true},
      {"null <= null", true},
      {"null < null", false},
      {"false == 0", false},
      {"'\u00e9' > 'z'", true},
      {"'ab' < 'b'", true},
      {"$.arr[0] < $.arr[1]", true},
      {"$.arr[-1] == 3", true},
      {"$.obj.x == 'y'", true},
  };
  for (const auto& c : cases) {
    const std::string query = std::string("$[?") + c.expression + "]";
    EXPECT_EQ(Values(query, json).size() > 2, c.holds) << c.expression;
  }
}

TEST(QueryFilters, DeepEqualityOfContainers) {
  const std::string_view json = R"([
    {"v": {"a": [1, {"b": 2}], "c": null}, "w": {"c": null, "a": [1.0, {"b": 2e0}]}},
    {"v": {"a": [1, {"b": 2}]}, "w": {"a": [1, {"b": 3}]}},
    {"v": [1, 2], "w": [2, 1]},
    {"v": {"a": 1, "a": 1}, "w": {"a": 1, "b": 1}},
    {"v": [1,,2], "w": [1, null, 2]}])";
  EXPECT_EQ(Paths("$[?@.v == @.w]", json), "$[0] $[4]");
}

TEST(QueryFilters, NumbersCompareByValueAcrossForms) {
  const std::string_view json = R"([1, 1.0, 100, 1e2, 9007199254740992, 9007199254740993,
    18446744073709551615, 123456789012345678901234567890123456789012, 0.1, -5, -0.0])";
  const Case cases[] = {
      {"$[?@ == 1]", "$[0] $[1]"},
      {"$[?@ == 1.0]", "$[0] $[1]"},
      {"$[?@ == 1e2]", "$[2] $[3]"},
      {"$[?@ == 100]", "$[2] $[3]"},
      {"$[?@ == 9007199254740993]", "$[5]"},
      {"$[?@ > 9007199254740992]", "$[5] $[6] $[7]"},
      {"$[?@ == 18446744073709551615]", "$[6]"},
      {"$[?@ == 123456789012345678901234567890123456789012]", "$[7]"},
      {"$[?@ > 123456789012345678901234567890123456789011]", "$[7]"},
      {"$[?@ < 123456789012345678901234567890123456789011 && @ > 1e40]", ""},
      {"$[?@ > 1.2345678901234567e41]", "$[7]"},
      {"$[?@ == 0.1]", "$[8]"},
      {"$[?@ < 0.5 && @ > 0.09]", "$[8]"},
      {"$[?@ == 0]", "$[10]"},
      {"$[?@ == -0]", "$[10]"},
      {"$[?@ < -4.5]", "$[9]"},
      {"$[?@ > 1e400]", ""},
      {"$[?@ < -1E400]", ""},
      {"$[?@ == 1e-400]", "$[10]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Paths(c.query, json), c.expected) << c.query;
}

// Kept as their text, they compare as their nearest double: an infinity or zero.
TEST(QueryFilters, NumbersBeyondTheDoubleRange) {
  const std::string_view json = "[1e400, -2E+999, 1e-400, 1.5e308]";
  EXPECT_EQ(Paths("$[?@ > 1e308]", json), "$[0] $[3]");
  EXPECT_EQ(Paths("$[?@ < -1e308]", json), "$[1]");
  EXPECT_EQ(Paths("$[?@ == 0]", json), "$[2]");
  EXPECT_EQ(Paths("$[?@ == 1e999]", json), "$[0]");
}

TEST(QueryFilters, AbsoluteQueriesInsideFilters) {
  const std::string_view json = R"({"limit": 2, "items": [1, 2, 3], "names": ["x"]})";
  EXPECT_EQ(Values("$.items[?@ > $.limit]", json), "[3]");
  EXPECT_EQ(Values("$.items[?$.names[0] == 'x']", json), "[1,2,3]");
  EXPECT_EQ(Values("$.items[?$.missing]", json), "[]");
  EXPECT_EQ(Values("$.items[?$..x]", json), "[]");
  EXPECT_EQ(Values("$.items[?$..names]", json), "[1,2,3]");
}

}  // namespace
