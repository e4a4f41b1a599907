// Runs of blanks of any length, any blank code and any alignment are skipped
// up to the first significant character, and not one character further.
#include <gtest/gtest.h>

#include <string>

#include <ujson/exceptions.h>
#include <ujson/json_document.h>
#include <ujson/json_object.h>
#include <ujson/values.h>

namespace ujson {
namespace {

// Every code from 1 to 32 is a blank.
std::string Blanks(std::size_t length, std::size_t seed) {
  std::string blanks;
  for (std::size_t i = 0; i < length; ++i) blanks += static_cast<char>(1 + (seed + i * 7) % 32);
  return blanks;
}

TEST(BlankRuns, ValuesAfterRunsOfEveryLength) {
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t lead = 0; lead < 3; ++lead) {
      const std::string text = std::string(lead, ' ') + "{" + Blanks(length, lead) + "\"k\"" +
                               Blanks(length, 3) + ":" + Blanks(length, 5) + "[1," +
                               Blanks(length, 9) + "2]" + Blanks(length, 11) + "}" +
                               Blanks(length, 13);
      const auto document = TJSONDocument::Parse(text);
      EXPECT_EQ(document->AsText(), "{\"k\":[1,2]}") << length;
    }
  }
}

// A comment may end a run of any length: the run's quick path leaves it to
// the comment rules.
TEST(BlankRuns, CommentsAfterRunsOfEveryLength) {
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string text = "{\"a\":1," + Blanks(length, 1) + "// line\n" + Blanks(length, 2) +
                             "# line\n" + Blanks(length, 3) + "/* block */" + Blanks(length, 4) +
                             "\"b\":2" + Blanks(length, 5) + "}" + std::string(40, ' ');
    EXPECT_EQ(TJSONDocument::Parse(text)->AsText(), "{\"a\":1,\"b\":2}") << length;
  }
}

// An error stands just after the character that raised it.
TEST(BlankRuns, ErrorPositionIsTheFirstSignificantCharacter) {
  // 0x7F and 0x80 up are not blanks.
  for (const char stop : {']', '\x7F', '\x80', '\xFF'}) {
    for (std::size_t length = 0; length <= 40; ++length) {
      const std::string text =
          "{\"k\":\"v\"" + Blanks(length, length) + stop + std::string(20, ' ');
      try {
        TJSONObject object(text);
        ADD_FAILURE() << length;
      } catch (const ParseException& error) {
        EXPECT_EQ(error.Position(), static_cast<int32_t>(9 + length)) << length;
      }
    }
  }
}

}  // namespace
}  // namespace ujson
