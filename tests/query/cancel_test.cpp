// A run that its caller gives up stops and yields nothing; one left alone
// selects what a plain run selects.
#include <gtest/gtest.h>
#include <ujson/json_document.h>
#include <ujson/json_index.h>
#include <ujson/query/query.h>

#include <atomic>

namespace {

constexpr char kDocument[] = R"({"a":[{"id":1},{"id":2,"b":{"id":3}}],"id":4})";

TEST(QueryCancel, SetFlagStopsEveryKindOfWalk) {
  const auto document = ujson::TJSONDocument::Parse(kDocument);
  const std::atomic<bool> cancel{true};
  // A descendant walk, a plain segment, and a filter whose own query walks the document.
  for (const char* text : {"$..id", "$.a[*]", "$.a[?count($..id) > 1]"}) {
    SCOPED_TRACE(text);
    const auto query = ujson::query::Query::Parse(text);
    EXPECT_FALSE(query.Select(document->Root(), cancel).has_value());
    const auto index = ujson::JsonIndex::Build(kDocument).index;
    EXPECT_FALSE(query.Select(*index, cancel).has_value());
  }
}

TEST(QueryCancel, ClearFlagSelectsAsAPlainRun) {
  const auto document = ujson::TJSONDocument::Parse(kDocument);
  const std::atomic<bool> cancel{false};
  const auto query = ujson::query::Query::Parse("$..[?@.id > 1]");
  const auto nodes = query.Select(document->Root(), cancel);
  ASSERT_TRUE(nodes.has_value());
  const ujson::query::NodeList plain = query.Select(document->Root());
  ASSERT_EQ(nodes->Size(), plain.Size());
  for (std::size_t i = 0; i < plain.Size(); ++i) EXPECT_EQ(nodes->Path(i), plain.Path(i));
}

}  // namespace
