// A large document keeps one copy of each repeated key, objects keep their
// key index and arena only when they need them, and a root made by the
// tokenizer owns the storage of everything below it: keys must still come
// back exactly, lookups must still find them, and nothing may leak.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <ujson/code_page.h>
#include <ujson/json_array.h>
#include <ujson/json_document.h>
#include <ujson/json_object.h>
#include <ujson/tokener.h>
#include <ujson/values.h>

namespace ujson {
namespace {

// Keys that share a length and their first and last eight bytes, so that
// they compete for one place in the table of shared keys.
constexpr std::string_view kLookAlikeA = "abcdefgh-A-ijklmnop";
constexpr std::string_view kLookAlikeB = "abcdefgh-B-ijklmnop";

std::string ManyRecords(int count) {
  const std::string long_key(100, 'k');
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text +=
        R"({"id":)" + std::to_string(i) + R"(,"abcdefgh-A-ijklmnop":1,"abcdefgh-B-ijklmnop":2,)";
    text += R"("":3,")" + long_key + R"(":4,true:5,1.50:6,[1]:7,"\u00e9":8,"id":9,)";
    text += R"("aXb":1,"aYb":2,"abcdeXgh":3,"abcdeYgh":4,"abcdefXhijkl":5,"abcdefYhijkl":6})";
  }
  return text + "]";
}

TEST(SharedKeys, EveryMemberKeepsItsOwnKeyInALargeDocument) {
  // "\u00e9" in a UTF-8 key, whatever the system's code page.
  SetActiveCodePage(CodePage::kUtf8);
  const std::string text = ManyRecords(2000);
  ASSERT_GT(text.size(), std::size_t{64 * 1024});
  const auto document = TJSONDocument::Parse(text);
  const TJSONArray& records = *document->Root().AsArray();
  const std::vector<std::string> expected = {"id",
                                             std::string(kLookAlikeA),
                                             std::string(kLookAlikeB),
                                             "",
                                             std::string(100, 'k'),
                                             "true",
                                             "1.5",
                                             "[1]",
                                             "\xC3\xA9",
                                             "id",
                                             "aXb",
                                             "aYb",
                                             "abcdeXgh",
                                             "abcdeYgh",
                                             "abcdefXhijkl",
                                             "abcdefYhijkl"};
  for (const int32_t i : {0, 1, 1999}) {
    const TJSONObject& record = *records.Find(i)->AsObject();
    ASSERT_EQ(record.KeyList(), expected) << i;
    EXPECT_EQ(record.FetchInteger("id"), i);  // the first of two equal keys
    EXPECT_EQ(record.FetchInteger(kLookAlikeB), 2);
    EXPECT_EQ(record.FetchInteger("TRUE"), 5);
    EXPECT_EQ(record.FetchInteger("abcdefYhijkl"), 6);
  }
  // One copy of a repeated key serves every record.
  EXPECT_EQ(records.Find(0)->AsObject()->KeyAt(0).data(),
            records.Find(1999)->AsObject()->KeyAt(0).data());
  EXPECT_EQ(records.Find(7)->AsText(),
            R"({"id":7,"abcdefgh-A-ijklmnop":1,"abcdefgh-B-ijklmnop":2,"":3,")" +
                std::string(100, 'k') +
                "\":4,\"true\":5,\"1.5\":6,\"[1]\":7,\"\xC3\xA9\":8,\"id\":9,"
                R"("aXb":1,"aYb":2,"abcdeXgh":3,"abcdeYgh":4,"abcdefXhijkl":5,"abcdefYhijkl":6})");
}

// Keys of one length and the same first and last eight bytes compete for one
// place in the table of shared keys; these differ at a single byte of the
// middle that lies between, each at another byte of it, the last one included.
// Members may share a key, so the base key comes before each look-alike.
TEST(SharedKeys, LookAlikesThatDifferAtAnyByteOfTheMiddleKeepTheirOwnKeys) {
  for (const std::size_t length : {17u, 24u, 40u}) {
    const std::string base = "HEADhead" + std::string(length - 16, 'm') + "tailTAIL";
    // Each look-alike right after the base key, which then holds the place.
    std::vector<std::string> keys;
    for (std::size_t at = 8; at < length - 8; ++at) {
      keys.push_back(base);
      keys.push_back(base);
      keys.back()[at] = 'X';
    }
    std::string record = "{";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      record += (i > 0 ? ",\"" : "\"") + keys[i] + "\":" + std::to_string(i);
    }
    record += "}";
    std::string text = "[";
    while (text.size() < 128 * 1024) text += record + ",";
    text += record + "]";
    const auto document = TJSONDocument::Parse(text);
    const TJSONArray& records = *document->Root().AsArray();
    for (const int32_t i : {0, 1, records.Count() - 1}) {
      EXPECT_EQ(records.Find(i)->AsObject()->KeyList(), keys) << length << " record " << i;
    }
  }
}

TEST(OwnedRoots, OfEveryShapeReadAndReleaseTheirValues) {
  for (const std::string_view text :
       {"[]", "[1,2.5]", "[[1],[2,3],[]]", R"([{"a":"b"},null,"c",null])", "{}",
        R"({"a":[1,{"b":2}]})",
        R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":{"k":10}})"}) {
    const ValuePtr value = JSONTokener(std::string(text)).ReadValue();
    EXPECT_EQ(value->AsText(), text);
  }
  TJSONObject wide(R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"J":{"k":10}})");
  EXPECT_EQ(wide.Fetch("j").AsText(), R"({"k":10})");
  wide.ReleaseMembers();
  EXPECT_EQ(wide.Count(), 0);
  EXPECT_EQ(wide.AsText(), "{}");
  TJSONObject small(R"({"a":"x"})");
  EXPECT_EQ(small.FetchString("A"), "x");
}

TEST(NestedObjects, BeyondTheIndexThresholdFindKeysIgnoringCase) {
  std::string text = R"({"outer":{)";
  for (int i = 0; i < 40; ++i)
    text += (i > 0 ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}}";
  const auto document = TJSONDocument::Parse(text);
  const TJSONObject& inner = *document->Root().AsObject()->Find("outer")->AsObject();
  EXPECT_EQ(inner.FetchInteger("KEY39"), 39);
  EXPECT_EQ(inner.FetchInteger("key0"), 0);
  EXPECT_EQ(inner.Find("key40"), nullptr);
}

}  // namespace
}  // namespace ujson
