// Quoted strings are scanned sixteen bytes at a time where the text allows:
// a character that ends the plain run must be found at any offset, in either
// quote, near the end of the text as well as far from it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <ujson/exceptions.h>
#include <ujson/json_document.h>
#include <ujson/json_object.h>
#include <ujson/values.h>

namespace ujson {
namespace {

std::string ParsedString(const std::string& text) {
  const auto document = TJSONDocument::Parse(text);
  return std::string(document->Root().As<String>()->Value());
}

TEST(StringScan, FindsEachStopAtEveryOffset) {
  for (std::size_t before = 0; before < 40; ++before) {
    SCOPED_TRACE(before);
    const std::string lead(before, 'a');
    const std::string tail(20, 'b');
    EXPECT_EQ(ParsedString("\"" + lead + "\\n" + tail + "\""), lead + "\n" + tail);
    EXPECT_EQ(ParsedString("'" + lead + "\"" + tail + "'"), lead + "\"" + tail);
    EXPECT_EQ(ParsedString("\"" + lead + "'" + tail + "\""), lead + "'" + tail);
    EXPECT_EQ(ParsedString("\"" + lead + "\" "), lead);
    for (const char stop : {'\n', '\r', '\0'}) {
      const std::string text = "\"" + lead + stop + tail + "\"";
      try {
        (void)TJSONDocument::Parse(text);
        ADD_FAILURE() << "no error for stop " << int(stop);
      } catch (const ParseException& error) {
        EXPECT_EQ(error.Reason(), "Unterminated string");
        EXPECT_EQ(error.Position(), 1);  // the opening quote
      }
    }
  }
}

// Keys take the same scan, with a value and more text after them.
TEST(StringScan, KeysEndAtTheirOwnQuoteAtEveryOffset) {
  // How the key ends as written, and as read.
  const std::pair<std::string, std::string> endings[] = {{"", ""}, {"'", "'"}, {"\\\"", "\""}};
  for (std::size_t before = 0; before < 40; ++before) {
    SCOPED_TRACE(before);
    const std::string lead(before, 'k');
    for (const auto& [written, read] : endings) {
      const std::string text = "{\"" + lead + written + "\": 1, \"next\": \"" + lead + "\"}";
      const auto document = TJSONDocument::Parse(text);
      const TJSONObject& object = *document->Root().AsObject();
      EXPECT_EQ(object.KeyAt(0), lead + read) << text;
      EXPECT_EQ(object.FetchString("next"), lead) << text;
    }
  }
}

}  // namespace
}  // namespace ujson
