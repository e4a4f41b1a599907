// Arrays whose items are all numbers hold them side by side: each item must
// still be its own value of the right class, at its own index.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <ujson/exceptions.h>
#include <ujson/json_array.h>
#include <ujson/json_document.h>
#include <ujson/tokener.h>
#include <ujson/values.h>

namespace ujson {
namespace {

struct ItemCase {
  std::string_view text;
  // Class name and AsText of each item; "" for a left-out item.
  std::vector<std::pair<std::string_view, std::string_view>> items;
};

class NumberArrayItems : public testing::TestWithParam<ItemCase> {};

TEST_P(NumberArrayItems, EachItemKeepsItsClassAndValue) {
  const ItemCase& c = GetParam();
  const auto document = TJSONDocument::Parse(c.text);
  const TJSONArray* array = document->Root().AsArray();
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->Count(), static_cast<int32_t>(c.items.size()));
  for (int32_t i = 0; i < array->Count(); ++i) {
    const auto& [class_name, text] = c.items[static_cast<std::size_t>(i)];
    const TZAbstractObject* item = array->Find(i);
    if (class_name.empty()) {
      EXPECT_EQ(item, nullptr) << i;
      continue;
    }
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->ClassName(), class_name) << i;
    EXPECT_EQ(item->AsText(), text) << i;
  }
  EXPECT_EQ(array->Find(array->Count()), nullptr);
  EXPECT_EQ(array->Find(-1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NumberArrayItems,
    testing::Values(
        ItemCase{"[7]", {{"_Integer", "7"}}},
        ItemCase{"[1,-2,2147483647,-2147483648]",
                 {{"_Integer", "1"},
                  {"_Integer", "-2"},
                  {"_Integer", "2147483647"},
                  {"_Integer", "-2147483648"}}},
        ItemCase{"[0.5,-1e3,3]", {{"_Double", "0.5"}, {"_Double", "-1000"}, {"_Integer", "3"}}},
        ItemCase{"[1,2.25,3,4.5]",
                 {{"_Integer", "1"}, {"_Double", "2.25"}, {"_Integer", "3"}, {"_Double", "4.5"}}},
        // Anything else among the numbers: each item is a value of its own.
        ItemCase{"[1,,2.5]", {{"_Integer", "1"}, {"", ""}, {"_Double", "2.5"}}},
        ItemCase{"[1,\"x\",2.5,true]",
                 {{"_Integer", "1"}, {"_String", "x"}, {"_Double", "2.5"}, {"_Boolean", "true"}}},
        ItemCase{"[1,12345678901234567890,2]",
                 {{"_Integer", "1"}, {"_Double", "12345678901234567890"}, {"_Integer", "2"}}},
        ItemCase{"[1,[2,3.5],4]",
                 {{"_Integer", "1"}, {"TJSONArray", "[2,3.5]"}, {"_Integer", "4"}}},
        // A sequence of top-level numbers is an array too.
        ItemCase{"1\n2.5\n3", {{"_Integer", "1"}, {"_Double", "2.5"}, {"_Integer", "3"}}}));

TEST(NumberArray, ValuesStayDistinctAndReadable) {
  std::string text = "[";
  for (int i = 0; i < 10000; ++i) text += std::to_string(i) + (i % 3 == 0 ? ".5," : ",");
  text.back() = ']';
  const auto document = TJSONDocument::Parse(text);
  const TJSONArray& array = *document->Root().AsArray();
  ASSERT_EQ(array.Count(), 10000);
  EXPECT_DOUBLE_EQ(array.FetchDouble(0), 0.5);
  EXPECT_EQ(array.FetchInteger(1), 1);
  EXPECT_DOUBLE_EQ(array.FetchDouble(9999), 9999.5);
  EXPECT_EQ(array.FetchInteger(9998), 9998);
  EXPECT_NE(array.Find(1), array.Find(2));
  EXPECT_EQ(array.Find(9997)->ClassName(), "_Integer");
  EXPECT_EQ(array.Find(9999)->ClassName(), "_Double");
  EXPECT_EQ(array.Find(9999)->AsText(), "9999.5");
}

TEST(NumberArray, RootArrayFromATokenizerHoldsItsNumbers) {
  JSONTokener tokener("[3, 4.75, -5]");
  const TJSONArray array(tokener);
  ASSERT_EQ(array.Count(), 3);
  EXPECT_EQ(array.Fetch(0).ClassName(), "_Integer");
  EXPECT_EQ(array.FetchDouble(1), 4.75);
  EXPECT_EQ(array.FetchInteger(2), -5);
  EXPECT_EQ(array.AsText(), "[3,4.75,-5]");
  EXPECT_EQ(array.Fetch(1).Clone()->AsText(), "4.75");
}

// Arrays of numbers inside arrays, and arrays as members' values, are read
// on a short path that hands any other item back to the general reader: the
// outcome must be the same.
struct NestedCase {
  std::string_view text;
  std::string_view result;  // the compact text, or the error message
};

class NestedNumberArrays : public testing::TestWithParam<NestedCase> {};

TEST_P(NestedNumberArrays, ReadAsAnyOtherArray) {
  const NestedCase& c = GetParam();
  std::string result;
  try {
    result = TJSONDocument::Parse(c.text)->AsText();
  } catch (const ParseException& error) {
    result = error.what();
  }
  EXPECT_EQ(result, c.result) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NestedNumberArrays,
    testing::Values(NestedCase{"[[]]", "[[]]"},
                    NestedCase{"[[1,,2],[,1]]", "[[1,null,2],[null,1]]"},
                    NestedCase{"[[1,'a'],[1,true],[1,[2]]]", R"([[1,"a"],[1,true],[1,[2]]])"},
                    NestedCase{"[[1e5,2],[12345678901234567890,-0,0.5]]",
                               "[[100000,2],[12345678901234567890,0,0.5]]"},
                    NestedCase{"[[1;2],[1,2,],[1 2],[1x]]", R"([[1,2],[1,2],["1 2"],["1x"]])"},
                    NestedCase{"[[1,/*c*/2]/*c*/, [ 3 ] ]", "[[1,2],[3]]"},
                    NestedCase{"[[1,2,3,4,5,6,7,'x'],[1,2,3,4,5,6,7,8,'x',9]]",
                               R"([[1,2,3,4,5,6,7,"x"],[1,2,3,4,5,6,7,8,"x",9]])"},
                    NestedCase{"[[1,2,3,4,5,6,7,8,9,,10]]", "[[1,2,3,4,5,6,7,8,9,null,10]]"},
                    NestedCase{"[[1,2,3,4,5,6,7,8,9",
                               "Expected a \",\" or \"]\" at character 20 of [[1,2,3,4,5,6,7,8,9 "
                               "near: \n\r Error near character: 20"},
                    NestedCase{"[[1,2",
                               "Expected a \",\" or \"]\" at character 6 of [[1,2 near: \n\r"
                               " Error near character: 6"},
                    NestedCase{"[[1,",
                               "Missing value. at character 5 of [[1, near: \n\r"
                               " Error near character: 5"},
                    NestedCase{"[[1,2]x]",
                               "Expected a \",\" or \"]\" at character 7 of [[1,2]x] near: x]\n\r"
                               " Error near character: 7"},
                    NestedCase{R"({"a":[],"b":[1,,2],"c":[1,'x'],"d":[1,[2]],"e":{"f":[]}})",
                               R"({"a":[],"b":[1,null,2],"c":[1,"x"],"d":[1,[2]],"e":{"f":[]}})"},
                    NestedCase{R"({"a":[1,2,3,4,5,6,7,8,9,true],"b":[0.5, -3] ,"c":[1 2]})",
                               R"({"a":[1,2,3,4,5,6,7,8,9,true],"b":[0.5,-3],"c":["1 2"]})"},
                    NestedCase{R"({"a":[[1],[]]})", R"({"a":[[1],[]]})"},
                    NestedCase{R"({"a":[1,2)",
                               "Expected a \",\" or \"]\" at character 10 of {\"a\":[1,2 near: \n\r"
                               " Error near character: 10"},
                    NestedCase{
                        R"({"a":[1,2]x})",
                        "Expected a \",\" or \"}\" at character 11 of {\"a\":[1,2]x} near: x}"
                        "\n\r Error near character: 11"}));

}  // namespace
}  // namespace ujson
