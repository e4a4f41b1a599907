// Queries over an indexed text select what they select from the text parsed:
// the cases where the index reads a leaf or a key another way than the parse.
#include <gtest/gtest.h>

#include <string>

#include "query_support.h"

namespace {

using query_test::Paths;
using query_test::SmallIndex;
using query_test::Values;

struct Case {
  const char* json;
  const char* query;
};

TEST(IndexedQuery, AgreesWithTheParsedTextWhereLeavesAreReadAnotherWay) {
  const std::string items = [] {
    std::string text = "[";
    for (int i = 0; i < 40; ++i) {
      if (i > 0) text += ',';
      text += std::to_string(i * 7 % 40);
    }
    return text + "]";
  }();
  const Case cases[] = {
      // Keys and strings written with escapes are compared resolved.
      {R"({"a\u0062": 1, "a\"b": 2, "c": "x\ny", "d": "\u00e9t\u00e9"})", "$.ab"},
      {R"({"a\u0062": 1, "a\"b": 2, "c": "x\ny", "d": "\u00e9t\u00e9"})", "$['a\"b']"},
      {R"([{"s": "x\ny"}, {"s": "x y"}, {"s": "\u00e9t\u00e9"}])", "$[?@.s == 'x\\ny']"},
      {R"([{"s": "x\ny"}, {"s": "x y"}, {"s": "\u00e9t\u00e9"}])", "$[?@.s == 'été']"},
      {R"([{"s": "\u00e9t\u00e9"}, {"s": "ete"}])", "$[?length(@.s) == 3]"},
      {R"([{"s": "a\/b"}, {"s": "a/b/c"}])", "$[?match(@.s, 'a/b')]"},
      // Numbers in every form, short integers read straight from the text.
      {"[1, 1.0, 10e-1, -0, 0.0, 123456789012345678, 1234567890123456789012345678901234567890,"
       " 1e400, -1e400, 2.5]",
       "$[?@ == 1]"},
      {"[1, 1.0, 10e-1, -0, 0.0, 123456789012345678, 1234567890123456789012345678901234567890,"
       " 1e400, -1e400, 2.5]",
       "$[?@ > 123456789012345677]"},
      {"[-0, 0.0, 1e400, -1e400, 2.5]", "$[?@ <= 0]"},
      // Containers equal by value though written differently.
      {R"({"a": {"x": [1, 2.0], "y": null}, "b": {"y": null, "x": [1.0, 2]}, "c": {"x": [1]}})",
       "$[?@ == $.a]"},
      // A long array read in order, by index and backwards, past its checkpoints.
      {items.c_str(), "$[?@ > 30]"},
      {items.c_str(), "$[::-3]"},
      {items.c_str(), "$[-1, 5, 17, 3:9:2]"},
      // Lines of JSON: the root is the sequence of their values.
      {"{\"id\": 1, \"v\": [1, 2]}\n{\"id\": 2}\n[3, {\"id\": 4}]\n", "$..id"},
      {"{\"id\": 1, \"v\": [1, 2]}\n{\"id\": 2}\n[3, {\"id\": 4}]\n", "$[?@.id > 1]"},
      {"{\"id\": 1, \"v\": [1, 2]}\n{\"id\": 2}\n[3, {\"id\": 4}]\n", "$[1:]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " over " + c.json);
    ASSERT_NE(SmallIndex(c.json), nullptr);
    EXPECT_EQ(Values(c.query, c.json).find(" but "), std::string::npos) << Values(c.query, c.json);
    EXPECT_EQ(Paths(c.query, c.json).find(" but "), std::string::npos) << Paths(c.query, c.json);
  }
}

}  // namespace
