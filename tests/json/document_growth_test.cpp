// Sequences extended at their end: the values appended, the documents before
// left as they were, and readers on other threads undisturbed.
#include <ujson/json_document.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <ujson/exceptions.h>
#include <ujson/json_array.h>

namespace ujson {
namespace {

int32_t Count(const TJSONDocument& document) { return document.Root().AsArray()->Count(); }

TEST(TJSONDocumentGrowth, WritesWhatTheWholeTextParsedAtOnceWrites) {
  struct Case {
    std::vector<std::string_view> pieces;  // the first is parsed, the others extend
  };
  const Case cases[] = {
      {{"{\"a\":1}\n{\"a\":2}\n", "{\"a\":3}\n"}},
      {{"1.10\n", "2.50e3\n-0\n", "123456789012345678901234567890\n"}},
      {{"[1,2]\n", "\"caf\xC3\xA9\"\n", "true\nnull\n", "{\"k\":[{}]}\n"}},
      {{"7", "8", "9"}},  // a single value becomes the first of a sequence
  };
  for (const Case& test : cases) {
    std::string whole;
    std::unique_ptr<TJSONDocument> grown;
    for (std::string_view piece : test.pieces) {
      whole += piece;
      whole += '\n';
      grown = grown ? grown->Extended(piece) : TJSONDocument::Parse(piece);
    }
    const auto parsed = TJSONDocument::Parse(whole);
    SCOPED_TRACE(whole);
    EXPECT_TRUE(grown->IsSequence());
    EXPECT_EQ(grown->AsText(), parsed->AsText());
    EXPECT_EQ(grown->AsIndentedText(2), parsed->AsIndentedText(2));
  }
}

TEST(TJSONDocumentGrowth, LeavesEveryEarlierDocumentAsItWasWhicheverGoesFirst) {
  auto first = TJSONDocument::Parse("1\n2\n");
  auto second = first->Extended("3\n");
  auto third = second->Extended("4\n5\n");
  // Another document grown from the second must not write over the third's items.
  auto branch = second->Extended("30\n");
  first.reset();
  EXPECT_EQ(second->AsText(), "1\r\n2\r\n3");
  EXPECT_EQ(third->AsText(), "1\r\n2\r\n3\r\n4\r\n5");
  EXPECT_EQ(branch->AsText(), "1\r\n2\r\n3\r\n30");
  const TZAbstractObject* old_root = &second->Root();
  second.reset();
  third.reset();
  // A root handed out before stays whole while any document of the line lives.
  EXPECT_EQ(old_root->AsArray()->Count(), 3);
  EXPECT_EQ(branch->Extended("31")->AsText(), "1\r\n2\r\n3\r\n30\r\n31");
}

TEST(TJSONDocumentGrowth, ABadTextRaisesAtItsOwnPositionAndChangesNothing) {
  const auto document = TJSONDocument::Parse("{\"a\":1}\n");
  try {
    (void)document->Extended("{\"b\":2}\n{\"c\":");
    FAIL() << "no error";
  } catch (const ParseException& error) {
    EXPECT_GT(error.Position(), 8);  // in the second line of the new text
  }
  EXPECT_EQ(document->AsText(), "{\"a\":1}");
  EXPECT_EQ(document->Extended("2")->AsText(), "{\"a\":1}\r\n2");
}

TEST(TJSONDocumentGrowth, ReadersOfAnEarlierDocumentSeeItWholeWhileItGrows) {
  std::shared_ptr<const TJSONDocument> shown = TJSONDocument::Parse("{\"n\":0}\n{\"n\":1}\n");
  const std::shared_ptr<const TJSONDocument> read = shown;
  const std::string expected = read->AsText();
  std::atomic<bool> done{false};
  std::atomic<int> mismatches{0};
  std::thread reader([&] {
    while (!done.load()) {
      if (read->AsText() != expected) ++mismatches;
    }
  });
  for (int i = 0; i < 2000; ++i) shown = shown->Extended("{\"n\":" + std::to_string(i + 2) + "}\n");
  done = true;
  reader.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(Count(*shown), 2002);
  EXPECT_EQ(shown->Root().AsArray()->Find(2001)->AsText(), "{\"n\":2001}");
}

}  // namespace
}  // namespace ujson
