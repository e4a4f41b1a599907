// Arrays: left-out items, lookups by index, typed accessors and ownership.
#include <ujson/json_array.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <ujson/exceptions.h>
#include <ujson/json_object.h>
#include <ujson/tokener.h>
#include <ujson/values.h>

#include "test_support.h"

namespace ujson {
namespace {

// An array read the way a document nests it: as the member "a".
const TJSONArray& Member(const TJSONObject& object) {
  return static_cast<const TJSONArray&>(object.Fetch("a"));
}

TEST(TJSONArrayGrammar, LeftOutItemsAreCountedButHoldNothing) {
  const TJSONObject object(std::string_view("{a:[,1,,2,]}"));
  const TJSONArray& array = Member(object);
  ASSERT_EQ(array.Count(), 4);
  EXPECT_EQ(array.Find(0), nullptr);
  EXPECT_EQ(array.Find(1)->AsText(), "1");
  EXPECT_EQ(array.Find(2), nullptr);
  EXPECT_EQ(array.Find(3)->AsText(), "2");
  EXPECT_EQ(array.Find(4), nullptr);
  EXPECT_EQ(array.Find(-1), nullptr);
  EXPECT_EQ(array.AsText(), "[null,1,null,2]");
}

TEST(TJSONArrayGrammar, ReadsFromATokenizerAsARoot) {
  JSONTokener tokener(" /* c */ [1, 'two', [3], {k: v}] tail");
  const TJSONArray array(tokener);
  EXPECT_EQ(array.Count(), 4);
  EXPECT_EQ(array.AsText(), R"([1,"two",[3],{"k":"v"}])");
  EXPECT_EQ(tokener.ReadValue()->AsText(), "tail");

  JSONTokener object_text("{a:1}");
  ExpectError<ParseException>([&] { TJSONArray failed(object_text); },
                              "A TJSONArray must start with \"[\" at character 1 of {a:1} near: "
                              "{a:1}\n\r Error near character: 1");
  EXPECT_EQ(TJSONArray().Count(), 0);
}

TEST(TJSONArrayAccessors, ConvertOrReportTheItem) {
  const TJSONObject object(std::string_view(
      R"({"a":["2.5","3.5","2.7","-2.7",2.7,"TRUE",1,{},null,"x",[1,"b"],,"1e400"]})"));
  const TJSONArray& array = Member(object);
  EXPECT_EQ(array.FetchInteger(0), 2);
  EXPECT_EQ(array.FetchInteger(1), 3);
  EXPECT_EQ(array.FetchInteger(2), 2);
  EXPECT_EQ(array.FetchInteger(3), -2);
  EXPECT_EQ(array.FetchInteger(4), 2);
  EXPECT_TRUE(array.FetchBoolean(5));
  EXPECT_DOUBLE_EQ(array.FetchDouble(6), 1.0);
  EXPECT_EQ(array.FetchString(8), "null");
  EXPECT_EQ(array.FetchString(9), "x");
  EXPECT_EQ(array.FetchString(10), R"([1,"b"])");

  ExpectError<ClassCastException>([&] { array.FetchBoolean(6); }, "TJSONArray[6] not a Boolean.");
  ExpectError<NumberFormatException>([&] { array.FetchDouble(7); },
                                     "TJSONArray[7] is not a number.");
  ExpectError<EConvertError>([&] { array.FetchInteger(9); },
                             "'x' is not a valid floating point value");
  ExpectError<EOverflow>([&] { array.FetchDouble(12); }, "Floating point overflow");
  ExpectError<NoSuchElementException>([&] { array.Fetch(13); }, "TJSONArray[13] not found.");
  ExpectError<NoSuchElementException>([&] { array.Fetch(-1); }, "TJSONArray[-1] not found.");
  ExpectError<NoSuchElementException>([&] { array.FetchString(11); }, "TJSONArray[11] not found.");
}

TEST(TJSONArrayOwnership, CloneIsNotImplemented) {
  const TJSONObject object(std::string_view("{a:[1]}"));
  ExpectError<NotImplmentedFeature>([&] { Member(object).Clone(); }, "Routine Not Implemented");
}

TEST(TJSONArrayOwnership, KeywordItemsAreTheSharedConstants) {
  {
    const TJSONObject object(std::string_view("{a:[true, FALSE, Null]}"));
    EXPECT_EQ(Member(object).Find(0), JsonTrue);
    EXPECT_EQ(Member(object).Find(1), JsonFalse);
    EXPECT_EQ(Member(object).Find(2), JsonNull);
  }
  EXPECT_TRUE(JsonTrue->Value());
  EXPECT_EQ(JsonNull->AsText(), "null");
}

}  // namespace
}  // namespace ujson
