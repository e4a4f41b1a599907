// Finding a needle by its bytes reports the same strings as reading the text
// token by token: a named table, then generated texts whose strings, escapes
// and needles fall across the 64-byte blocks and the scan's slices.
#include <gtest/gtest.h>
#include <ujson/indexed_find.h>
#include <ujson/indexed_tokens.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace ujson {
namespace {

// "key ", "escaped " and the string's bytes as written, per string found.
std::vector<std::string> Describe(std::string_view text, const std::vector<FoundString>& found) {
  std::vector<std::string> described;
  for (const FoundString& string : found) {
    IndexedToken token;
    IndexedTokens tokens(text, string.offset);
    EXPECT_TRUE(tokens.Next(token));
    EXPECT_EQ(token.offset, string.offset);
    described.push_back(std::string(string.key ? "key " : "") + (string.escaped ? "escaped " : "") +
                        std::string(token.text));
  }
  return described;
}

std::vector<std::string> Find(std::string_view text, std::string_view needle, bool ignore_case,
                              std::size_t slice = 1 << 20) {
  IndexedFind find(text, needle, ignore_case);
  std::vector<FoundString> found;
  while (!find.Scan(slice, found)) {
  }
  return Describe(text, found);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// What the scan must report, read token by token: a string decides at the
// first of a match as written (not begun by an escape's letter) and an escape
// that may write a needle's byte (\u, \/).
std::vector<std::string> Expected(std::string_view text, std::string needle, bool ignore_case) {
  if (ignore_case) std::transform(needle.begin(), needle.end(), needle.begin(), Lower);
  std::vector<std::string> expected;
  IndexedTokens tokens(text);
  IndexedToken token;
  while (tokens.Next(token)) {
    if (token.kind != IndexedToken::Kind::kKey && token.kind != IndexedToken::Kind::kString)
      continue;
    const std::string_view bytes = token.text;
    const std::string key = token.kind == IndexedToken::Kind::kKey ? "key " : "";
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      if (bytes[at] == '\\') {
        if (bytes[at + 1] == 'u' || bytes[at + 1] == '/') {
          expected.push_back(key + "escaped " + std::string(bytes));
          break;
        }
        ++at;  // the escape's letter
        continue;
      }
      std::string here(bytes.substr(at, needle.size()));
      if (ignore_case) std::transform(here.begin(), here.end(), here.begin(), Lower);
      if (here == needle) {
        expected.push_back(key + std::string(bytes));
        break;
      }
    }
  }
  return expected;
}

struct FindCase {
  const char* description;
  std::string text;
  const char* needle;
  bool ignore_case;
  std::vector<std::string> found;
};

TEST(IndexedFindTest, FindsTheStringsThatHoldTheNeedle) {
  const std::string padding(70, ' ');
  const std::vector<FindCase> cases = {
      {"keys and values, a key before its value",
       R"({"green":"green","a":["x","a green one"],"b":"no"})",
       "green",
       false,
       {"key green", "green", "a green one"}},
      {"many matches in one string are one",
       R"(["green green green","greengreen"])",
       "green",
       false,
       {"green green green", "greengreen"}},
      {"bytes outside strings never match", R"({"a":true,"b":null,"c":false})", "e", false, {}},
      {"case ignored for ASCII letters",
       R"(["GREEN","GrEeN-1","gren"])",
       "grEEn",
       true,
       {"GREEN", "GrEeN-1"}},
      {"case kept", R"(["GREEN","green"])", "green", false, {"green"}},
      {"escapes that write no needle byte are stepped over",
       R"(["a\nb green","gre\ten","\ngreen","x\"green","green\u0020"])",
       "green",
       false,
       {"a\\nb green", "\\ngreen", "x\\\"green", "green\\u0020"}},
      {"a match begun by an escape's letter is none", R"(["\ngreen","a\n"])", "ngreen", false, {}},
      {"an escape that may write the needle decides first",
       R"(["\u0067reen","x\/green","\u0020green"])",
       "green",
       false,
       {"escaped \\u0067reen", "escaped x\\/green", "escaped \\u0020green"}},
      {"an escaped quote does not end the string",
       R"(["\"", "x green"])",
       "green",
       false,
       {"x green"}},
      {"an escaped backslash before the closing quote",
       R"(["x\\","green"])",
       "green",
       false,
       {"green"}},
      {"non-ASCII bytes as written",
       "[\"\xC3\xA9t\xC3\xA9\",\"ete\"]",
       "\xC3\xA9t",
       false,
       {"\xC3\xA9t\xC3\xA9"}},
      {"a member key across the scan's first block",
       R"({")" + padding + R"(green"  :  1})",
       "green",
       false,
       {"key " + padding + "green"}},
      {"JSON Lines", "{\"a\":\"green\"}\n\"green\"\n", "green", false, {"green", "green"}},
      {"a needle at the text's very end", R"("green")", "green", false, {"green"}},
      {"a needle of one byte", R"({"ab":"b","c":1})", "b", false, {"key ab", "b"}},
  };
  for (const FindCase& row : cases) {
    SCOPED_TRACE(row.description);
    EXPECT_EQ(Find(row.text, row.needle, row.ignore_case), row.found);
    EXPECT_EQ(Find(row.text, row.needle, row.ignore_case, 1), row.found);
  }
}

TEST(IndexedFindTest, NeedlesOnlyAnEscapeCanWriteAreNotFindable) {
  EXPECT_TRUE(IndexedFind::Findable("green"));
  EXPECT_TRUE(IndexedFind::Findable("\xC3\xA9"));
  EXPECT_FALSE(IndexedFind::Findable(""));
  EXPECT_FALSE(IndexedFind::Findable("a\"b"));
  EXPECT_FALSE(IndexedFind::Findable("a\\b"));
  EXPECT_FALSE(IndexedFind::Findable("a\tb"));
}

// A strict text of arrays and objects whose strings mix pieces of the needle,
// both cases, escapes of every kind and runs of backslashes, so that each
// falls across block edges somewhere.
std::string GeneratedText(std::mt19937& random) {
  static const std::vector<std::string> pieces = {
      "gr",       "een", "green", "GREEN", "Gr",      "x",        " ", "\\\"", "\\\\",
      "\\\\\\\\", "\\n", "\\t",   "\\/",   "\\u0065", "\xC3\xA9", "e", "n"};
  const auto string = [&] {
    std::string text = "\"";
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    return text + "\"";
  };
  std::string text = "[";
  const int items = 20 + static_cast<int>(random() % 60);
  for (int i = 0; i < items; ++i) {
    if (i > 0) text += random() % 3 == 0 ? ",\n  " : ",";
    switch (random() % 4) {
      case 0:
        text.append("{").append(string()).append(":").append(string());
        text.append(",").append(string()).append(" : [true,null]}");
        break;
      case 1:
        text += "12.5e3";
        break;
      default:
        text += string();
    }
  }
  return text + "]";
}

TEST(IndexedFindTest, GeneratedTextsAgreeWithReadingTokenByToken) {
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    const std::string text = GeneratedText(random);
    for (const auto& [needle, ignore_case] :
         std::vector<std::pair<std::string, bool>>{{"green", false},
                                                   {"green", true},
                                                   {"n", false},
                                                   {"ngr", false},
                                                   {"een", true},
                                                   {"\xC3\xA9", false}}) {
      SCOPED_TRACE(text + " / " + needle);
      const std::vector<std::string> expected = Expected(text, needle, ignore_case);
      for (const std::size_t slice : {std::size_t{1}, std::size_t{100}, text.size()})
        ASSERT_EQ(Find(text, needle, ignore_case, slice), expected);
    }
  }
}

}  // namespace
}  // namespace ujson
