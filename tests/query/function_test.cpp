// The function extensions: length, count, value, and match/search with I-Regexp.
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

TEST(QueryFunctions, LengthCountAndValue) {
  const std::string_view json = R"(["ab", "abc", [1, 2], {"a": 1, "b": 2, "c": 3}, 5,
                                    "\u00e9\u20ac\ud83d\ude00", {"x": {"c": "red"}}, [1,,3]])";
  const Case cases[] = {
      {"$[?length(@) < 3]", "$[0] $[2] $[6]"},
      {"$[?length(@) == 3]", "$[1] $[3] $[5] $[7]"},  // scalar values, not bytes
      {"$[?length(@) == length('abc')]", "$[1] $[3] $[5] $[7]"},
      {"$[?length(@.a) == 1]", ""},  // a number has no length
      {"$[?count(@.*) == 2]", "$[2]"},
      {"$[?count(@..*) == 2]", "$[2] $[6]"},
      {"$[?count(@[1:]) == 2]", "$[7]"},  // a string is not sliced
      {"$[?value(@..c) == 'red']", "$[6]"},
      {"$[?value(@.*) == 3]", ""},  // several nodes: no value
      {"$[?value(@.c) == 3]", "$[3]"},
      {"$[?length(value(@.x)) == 1]", "$[6]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Paths(c.query, json), c.expected) << c.query;
}

TEST(QueryFunctions, MatchIsWholeAndSearchIsAnywhere) {
  const std::string_view json = R"(["abc", "xabcx", "a\nc", "a\rc", "^a", "a$", "2024-01-02",
                                    "\u00e9t\u00e9", 7, "a.c"])";
  const Case cases[] = {
      {"$[?match(@, 'a.c')]", "$[0] $[9]"},
      {"$[?search(@, 'a.c')]", "$[0] $[1] $[9]"},           // . matches no line end
      {"$[?search(@, '^a')]", "$[0] $[2] $[3] $[5] $[9]"},  // ^ and $ anchor
      {"$[?search(@, 'a$')]", "$[4]"},
      {"$[?search(@, '\\\\^a')]", "$[4]"},
      {"$[?search(@, '[$]')]", "$[5]"},
      {"$[?match(@, '^a.c$')]", "$[0] $[9]"},
      {"$[?match(@, '\\\\d')]", ""},  // \d is not I-Regexp: false, not an error
      {"$[?match(@, '[0-9]{4}-[0-9]{2}-[0-9]{2}')]", "$[6]"},
      {"$[?match(@, '\\\\p{Ll}+')]", "$[0] $[1] $[7]"},
      {"$[?match(@, '\\\\P{L}*')]", "$[6]"},
      {"$[?match(@, '..')]", "$[4] $[5]"},
      {"$[?match(@, '...')]", "$[0] $[7] $[9]"},  // characters, not bytes
      {"$[?match(@, 'a\\\\.c')]", "$[9]"},
      {"$[?match(@, 'a[^b]c')]", "$[2] $[3] $[9]"},
      {"$[?match(@, 'a(b|\\\\.)c')]", "$[0] $[9]"},
      {"$[?match(@, 'x?abcx?')]", "$[0] $[1]"},
      {"$[?match(@, 7)]", ""},
      {"$[?match(7, 'a')]", ""},
      {"$[?!match(@, 'a.*')]", "$[1] $[2] $[3] $[4] $[6] $[7] $[8]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Paths(c.query, json), c.expected) << c.query;
}

TEST(QueryFunctions, PatternsFromTheDocument) {
  const std::string_view json = R"([{"s": "abc", "p": "a.c"}, {"s": "abc", "p": "b"},
                                    {"s": "abc", "p": "(a"}, {"s": "b", "p": "b"}])";
  EXPECT_EQ(Paths("$[?match(@.s, @.p)]", json), "$[0] $[3]");
  EXPECT_EQ(Paths("$[?search(@.s, @.p)]", json), "$[0] $[1] $[3]");
}

// Patterns that are not I-Regexp never match; those that are keep their meaning.
TEST(QueryFunctions, IRegexpDialect) {
  const struct {
    const char* pattern;
    const char* subject;
    bool matches;
  } cases[] = {
      {"a|b", "b", true},
      {"(a|b)*c", "abac", true},
      {"a{2,3}", "aaa", true},
      {"a{2,}", "aaaaa", true},
      {"a{2}", "aaa", false},
      {"[a-c]+", "cab", true},
      {"[-a]+", "-a", true},
      {"[a-]+", "-a", true},
      {"[\\\\p{Lu}x]+", "AxB", true},
      {"\\\\p{Nd}", "5", true},
      {"\\\\p{Cn}", "\\uFFFF", true},
      {"\\\\P{Cn}", "a", true},
      {"[\\\\n\\\\t]", "\\t", true},
      {"\\\\\\\\", "\\\\", true},
      {"\\\\d", "1", false},  // not I-Regexp
      {"\\\\w", "a", false},
      {"(?i)a", "a", false},
      {"a**", "aa", false},
      {"a{2", "aa", false},
      {"[a-b-c]", "a", false},
      {"[]", "a", false},
      {"\\\\p{Xx}", "a", false},
      {"(a", "a", false},
      {"a)", "a", false},
      {"\\\\b", "a", false},
      {"(?:a)", "a", false},
      {"a{1001}", "a", false},  // beyond what RE2 can count
  };
  for (const auto& c : cases) {
    const std::string json = std::string("[\"") + c.subject + "\"]";
    const std::string query = std::string("$[?match(@, '") + c.pattern + "')]";
    EXPECT_EQ(Values(query, json) != "[]", c.matches) << c.pattern;
  }
}

}  // namespace
