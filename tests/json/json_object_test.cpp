// Objects: the grammar, lookups by key, typed accessors and ownership.
#include <ujson/json_object.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <ujson/code_page.h>
#include <ujson/exceptions.h>
#include <ujson/json_array.h>
#include <ujson/tokener.h>
#include <ujson/values.h>

#include "test_support.h"

namespace ujson {
namespace {

TJSONObject Parse(std::string_view text) { return TJSONObject(text); }

TEST(TJSONObjectGrammar, ReadsTheLenientDialect) {
  struct Case {
    const char* text;
    const char* compact;
  };
  const Case cases[] = {
      {"{}", "{}"},
      {"{a:1,}", R"({"a":1})"},
      {"{a:1;}", R"({"a":1})"},
      {"{a=1}", R"({"a":1})"},
      {"{a=>1}", R"({"a":1})"},
      {"{'a':1}", R"({"a":1})"},
      {"{\"a\" : 1}", R"({"a":1})"},
      {"{a = > 1}", R"({"a":"> 1"})"},
      {"{\"a\":1} trailing words", R"({"a":1})"},
      {"/* c */ { # x\n a // y\n : 1 }", R"({"a":1})"},
      {"{ a b : c d }", R"({"a b":"c d"})"},
      {"{a:[,1,,2,]}", R"({"a":[null,1,null,2]})"},
      {"{a:[1;2]}", R"({"a":[1,2]})"},
      {"{a:[1,2;]}", R"({"a":[1,2]})"},
      {"{a:[1 2]}", R"({"a":["1 2"]})"},
      {"{true:1, Null:False}", R"({"true":1,"null":false})"},
      {"{1.50:x, 0x10:y, 007:z}", R"({"1.5":"x","16":"y","7":"z"})"},
      {"{[1, 2]:x}", R"({"[1,2]":"x"})"},
      {"{{a: [1]}:x}", R"({"{\"a\":[1]}":"x"})"},
      {"{\"\":1}", R"({"":1})"},
      {"{a:1, A:2}", R"({"a":1,"A":2})"},
      {"{a:{b:{c:[[],{},[{}]]}}}", R"({"a":{"b":{"c":[[],{},[{}]]}}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text).AsText(), c.compact) << c.text;
}

TEST(TJSONObjectGrammar, ReportsSyntaxErrors) {
  struct Case {
    const char* text;
    const char* message;
    int32_t position;
    const char* excerpt;
  };
  const Case cases[] = {
      {"[1,2]", "A TJSONObject must begin with \"{\"", 1, "[1,2]"},
      {"{a:1,,b:2}", "Missing value.", 6, ",b:2}"},
      {"{a:1 b:2}", "Expected a \",\" or \"}\"", 7, ":2}"},  // "1 b" is one word
      {"{a:[;]}", "Missing value.", 5, ";]}"},
      {"{a:[1 2}", "Expected a \",\" or \"]\"", 8, "}"},
      {"{a:[1,", "Missing value.", 7, ""},
      {"{a", "Expected a \":\" after a key", 3, ""},
      {"{a:1,", "A TJSONObject must end with \"}\"", 6, ""},
      {"{[1:x}", "Expected a \",\" or \"]\"", 4, ":x}"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(c.message) + " at character " +
                             std::to_string(c.position) + " of " + c.text + " near: " + c.excerpt +
                             "\n\r Error near character: " + std::to_string(c.position);
    ExpectError<ParseException>([&] { Parse(c.text); }, text);
  }
}

TEST(TJSONObjectGrammar, FailedParseReleasesWhatItBuiltAtAnyDepth) {
  // Run under AddressSanitizer: a leak fails the suite.
  const char* texts[] = {
      "{a:[1,{b:'x',c:[true,{d:2.5}]}], e:{f:[[[[",
      "{a:{b:{c:{d:'unterminated",
      "{a:[{b:[\"\\u12G4\"]}]}",
      "{[1,{k:[2]}]:{v:[3,",
  };
  for (const char* text : texts) EXPECT_THROW(Parse(text), Exception) << text;
}

TEST(TJSONObjectGrammar, ReadsFromACallersTokenizerAndStopsAfterTheBrace) {
  JSONTokener tokener("  {a:1} {b:2}");
  TJSONObject first(tokener);
  EXPECT_EQ(tokener.Position(), 8);
  TJSONObject second(tokener);
  EXPECT_EQ(first.AsText(), R"({"a":1})");
  EXPECT_EQ(second.AsText(), R"({"b":2})");
}

TEST(TJSONObjectLookup, FirstMatchingKeyIgnoringCase) {
  SetActiveCodePage(CodePage::kUtf8);
  const TJSONObject object = Parse("{a:1, A:2, b:3, a:4}");
  EXPECT_EQ(object.Count(), 4);
  EXPECT_EQ(object.FetchInteger("a"), 1);
  EXPECT_EQ(object.FetchInteger("A"), 1);
  EXPECT_EQ(object.KeyList(), (std::vector<std::string>{"a", "A", "b", "a"}));
  // By position every member keeps its own value.
  EXPECT_EQ(object.KeyAt(1), "A");
  EXPECT_EQ(object.ValueAt(1)->AsText(), "2");
  EXPECT_EQ(object.ValueAt(3)->AsText(), "4");
  EXPECT_EQ(object.ValueAt(4), nullptr);
  EXPECT_EQ(object.Find("c"), nullptr);
}

TEST(TJSONObjectLookup, LargeObjectKeepsFirstMatch) {
  SetActiveCodePage(CodePage::kUtf8);
  std::string text = "{";
  const int kMembers = 2000;
  for (int i = 0; i < kMembers; ++i)
    text += "key" + std::to_string(i) + ":" + std::to_string(i) + ",";
  text += "KEY5:-1, key7:-2, \"\xC3\x89t\xC3\xA9\":100, \"\xC3\xA9T\xC3\x89\":101, \"\":7}";
  const TJSONObject object = Parse(text);
  ASSERT_EQ(object.Count(), kMembers + 5);
  for (int i = 0; i < kMembers; ++i) {
    ASSERT_EQ(object.FetchInteger("key" + std::to_string(i)), i) << i;
  }
  EXPECT_EQ(object.FetchInteger("Key5"), 5);
  EXPECT_EQ(object.FetchInteger("KEY7"), 7);
  EXPECT_EQ(object.FetchInteger("\xC3\xA9T\xC3\xA9"), 100);
  EXPECT_EQ(object.Find("key2000"), nullptr);
  EXPECT_EQ(object.ValueAt(kMembers)->AsText(), "-1");
  ExpectError<NullPointerException>([&] { object.Find(""); }, "Null key");
}

TEST(TJSONObjectLookup, LookupsInMemberOrderStillGiveTheFirstMatch) {
  // Walking the key list in order, each key must reach its first match, also
  // when a later duplicate (in another case) is the next member in line.
  const TJSONObject object =
      Parse("{a0:0,a1:1,a2:2,a3:3,a4:4,a5:5,a6:6,a7:7,a8:8,A3:9,a9:10,a3:11,a10:12}");
  const std::vector<std::string> keys = object.KeyList();
  const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 3, 10, 3, 12};
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(object.FetchInteger(keys[i]), expected[i]) << keys[i];
    }
  }
  EXPECT_EQ(object.FetchInteger("a2"), 2);
  EXPECT_EQ(object.FetchInteger("A3"), 3);
}

TEST(TJSONObjectLookup, Windows1252KeysMatchAcrossCase) {
  SetActiveCodePage(CodePage::kWindows1252);
  std::string text = "{";
  for (int i = 0; i < 20; ++i) text.append("k").append(std::to_string(i)).append(":0,");
  text += "\"\xC9t\xE9\":1}";
  EXPECT_EQ(Parse(text).FetchInteger("\xE9T\xC9"), 1);
  EXPECT_EQ(Parse("{\"\xC9t\xE9\":1}").FetchInteger("\xE9T\xC9"), 1);
  SetActiveCodePage(CodePage::kUtf8);
}

TEST(TJSONObjectAccessors, ConvertOrReportTheMember) {
  const TJSONObject object =
      Parse(R"({"half":"2.5","odd":"3.5","frac":"2.7","neg":"-2.5","dbl":2.7,"big":"4294967297",)"
            R"("huge":"1e300","b1":"TRUE","b2":"yes","b3":false,"b4":true,"s":"abc","o":{},)"
            R"("nul":null,"arr":[1,2],"ovf":"1e400","q\"k":1})");
  EXPECT_EQ(object.FetchInteger("half"), 2);
  EXPECT_EQ(object.FetchInteger("odd"), 4);
  EXPECT_EQ(object.FetchInteger("frac"), 3);
  EXPECT_EQ(object.FetchInteger("neg"), -2);
  EXPECT_EQ(object.FetchInteger("dbl"), 2);
  EXPECT_EQ(object.FetchInteger("big"), 1);
  EXPECT_DOUBLE_EQ(object.FetchDouble("frac"), 2.7);
  EXPECT_TRUE(object.FetchBoolean("b1"));
  EXPECT_FALSE(object.FetchBoolean("b3"));
  EXPECT_TRUE(object.FetchBoolean("b4"));
  EXPECT_EQ(object.FetchString("nul"), "null");
  EXPECT_EQ(object.FetchString("arr"), "[1,2]");
  EXPECT_EQ(object.FetchString("o"), "{}");
  EXPECT_EQ(object.FetchString("dbl"), "2.7");

  ExpectError<EInvalidOp>([&] { object.FetchInteger("huge"); }, "Invalid floating point operation");
  ExpectError<ClassCastException>([&] { object.FetchBoolean("b2"); },
                                  R"(TJSONObject["b2"] is not a Boolean.)");
  ExpectError<EConvertError>([&] { object.FetchDouble("s"); },
                             "'abc' is not a valid floating point value");
  ExpectError<EOverflow>([&] { object.FetchDouble("ovf"); }, "Floating point overflow");
  ExpectError<NumberFormatException>([&] { object.FetchDouble("o"); },
                                     R"(TJSONObject["o"] is not a number.)");
  ExpectError<NumberFormatException>([&] { object.FetchInteger("arr"); },
                                     R"(TJSONObject["arr"] is not a number.)");
  ExpectError<NoSuchElementException>([&] { object.Fetch("zz"); },
                                      R"(TJSONObject["zz"] not found.)");
  ExpectError<NoSuchElementException>([&] { object.FetchInteger("q\\k"); },
                                      R"(TJSONObject["q\\k"] not found.)");
  ExpectError<NullPointerException>([&] { object.FetchString(""); }, "Null key");
}

TEST(TJSONObjectOwnership, EmptyKeyIsAMemberThatNoLookupReaches) {
  const TJSONObject object = Parse(R"({"":1})");
  EXPECT_EQ(object.Count(), 1);
  EXPECT_EQ(object.KeyList(), std::vector<std::string>{""});
  ExpectError<NullPointerException>([&] { object.Fetch(""); }, "Null key");
}

TEST(TJSONObjectOwnership, CloneReadsBackTheCompactText) {
  auto original = std::make_unique<TJSONObject>(std::string_view("{d:1.0, e:[,1], f:{g:'h'}}"));
  const ValuePtr copy = original->Clone();
  original.reset();
  const auto& object = static_cast<const TJSONObject&>(*copy);
  EXPECT_EQ(object.Fetch("d").Kind(), ValueKind::kInteger);
  EXPECT_EQ(&static_cast<const TJSONArray&>(object.Fetch("e")).Fetch(0), JsonNull);
  EXPECT_EQ(object.AsText(), R"({"d":1,"e":[null,1],"f":{"g":"h"}})");
}

TEST(TJSONObjectOwnership, ReleaseMembersEmptiesAndKeepsTheSharedConstants) {
  TJSONObject object(std::string_view("{t:true, f:false, n:null, a:[true], o:{x:null}}"));
  object.ReleaseMembers();
  EXPECT_EQ(object.Count(), 0);
  EXPECT_EQ(object.Find("t"), nullptr);
  EXPECT_EQ(object.AsText(), "{}");
  EXPECT_EQ(JsonTrue->AsText(), "true");
  EXPECT_EQ(JsonFalse->AsText(), "false");
  EXPECT_EQ(JsonNull->AsText(), "null");
  EXPECT_EQ(TJSONObject().Count(), 0);
}

}  // namespace
}  // namespace ujson
