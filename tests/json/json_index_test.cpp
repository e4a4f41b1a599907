// The index of strict JSON and JSON Lines agrees with the full parse on every
// strict text, finds any item from its checkpoints, and stops at the first
// byte of anything that is not strict.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <ujson/json_index.h>
#include <ujson/ujson.h>

#include "index_agreement.h"

namespace ujson {
namespace {

using Stop = JsonIndexOutcome::Stop;
using testing::IndexDisagreement;
using testing::WriterDisagreement;

// Every container recorded with a checkpoint at each child; some recorded
// with sparse checkpoints; the defaults, where most are scanned.
const JsonIndexOptions kOptionSets[] = {
    {1, 0, 0, {}},
    {3, 12, 0, {}},
    {},
};

std::string NumberArray(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(i * 7 % 1000);
  }
  return text + "]";
}

std::string DeepNesting(std::size_t depth) {
  return std::string(depth, '[') + "{\"k\":1}" + std::string(depth, ']');
}

const std::vector<std::string>& StrictTexts() {
  static const std::vector<std::string> texts = {
      "{}",
      "[]",
      "{\"a\":1}",
      "{\"s\":\"x\",\"n\":-1.5e+3,\"i\":0,\"t\":true,\"f\":false,\"z\":null,\"a\":[],\"o\":{}}",
      R"(["a\"b\\c\/d\b\f\n\r\t\u0041\u00e9\ud83d\ude00 and a run long enough to cross a block"])",
      "[\"h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC\", \"\\\"quote at sixteen\\\\\"]",
      R"({"k\"ey":1,"k\\":2,"a":1,"a":2,"":{"":[]}})",
      "[0,-0,1,-1,12.5,1e5,1E-5,1.5e+10,2147483648,-2147483649,1e400,"
      "123456789012345678901234567890]",
      R"([[[[]]],{"a":{"b":[1,{"c":2}]}},[{},[],""]])",
      " \t\n{ \"a\" : [ 1 , 2 ] ,\r\n \"b\" : { } }\r\n ",
      "42",
      "\"top\"",
      "true",
      "{\"a\":1}\n{\"b\":[2,3]}\n",
      "1\n2\n\n\n3\n\"x\"\r\n[4]\r\n",
      "[1]\n",
      NumberArray(1000),
      "{\"records\":[" + std::string(R"({"id":1,"tags":["x","y"],"p":{"q":[1,2]}},)") +
          NumberArray(300) + ",\"" + std::string(600, 'w') + "\"]}",
  };
  return texts;
}

TEST(JsonIndex, AgreesWithTheFullParse) {
  for (const std::string& text : StrictTexts()) {
    const auto document = TJSONDocument::Parse(text);
    for (const JsonIndexOptions& options : kOptionSets) {
      const JsonIndexOutcome outcome = JsonIndex::Build(text, options);
      ASSERT_EQ(outcome.stop, Stop::kNone) << text << " stopped at " << outcome.stop_offset;
      EXPECT_EQ(IndexDisagreement(*outcome.index, *document), "")
          << text << " with a checkpoint every " << options.checkpoint_step;
      EXPECT_EQ(WriterDisagreement(*outcome.index, *document), "")
          << text << " with a checkpoint every " << options.checkpoint_step;
    }
  }
}

TEST(JsonIndex, FindsEveryItemAtAndBetweenCheckpoints) {
  const std::string text = NumberArray(1000);
  const auto document = TJSONDocument::Parse(text);
  const auto& array = *document->Root().AsArray();
  const JsonIndexOptions options{7, 0, 0, {}};
  const auto index = JsonIndex::Build(text, options).index;
  ASSERT_EQ(index->RecordedContainers(), 1u);
  ASSERT_EQ(index->Count(index->Root()), 1000u);
  for (std::size_t i = 0; i < 1000; ++i) {
    EXPECT_EQ(index->ValueText(index->Child(index->Root(), i).value),
              array.Find(static_cast<int32_t>(i))->AsText())
        << "item " << i;
  }
}

TEST(JsonIndex, NextChildGoesThroughEveryChildInTurn) {
  for (const std::string& text : StrictTexts()) {
    const auto index = JsonIndex::Build(text, kOptionSets[1]).index;
    const IndexedNode root = index->Root();
    const std::size_t count = index->Count(root);
    if (count == 0) continue;
    IndexedMember child = index->Child(root, 0);
    for (std::size_t i = 1; i < count; ++i) {
      child = index->NextChild(root, child);
      const IndexedMember expected = index->Child(root, i);
      EXPECT_EQ(child.key, expected.key) << text << " child " << i;
      EXPECT_EQ(child.value, expected.value) << text << " child " << i;
    }
  }
}

TEST(JsonIndex, WalksAMemberByItsKeyTextAndRange) {
  const std::string text = R"({"plain":[1, 2] , "esc\u0041\n":"v"})";
  const auto index = JsonIndex::Build(text).index;
  const IndexedMember first = index->Child(index->Root(), 0);
  EXPECT_EQ(index->KeyText(first), "plain");
  EXPECT_EQ(index->ValueText(first.value), "[1, 2]");
  EXPECT_EQ(index->Kind(first.value), IndexedKind::kArray);
  const IndexedMember second = index->Child(index->Root(), 1);
  EXPECT_EQ(index->KeyText(second), R"(esc\u0041\n)");
  EXPECT_EQ(index->Key(second), "escA\n");
  EXPECT_EQ(index->ValueText(second.value), "\"v\"");
  EXPECT_EQ(index->ReadValue(second.value)->Root().As<String>()->Value(), "v");
}

// Where each step of a path went: the container and the child's index.
std::vector<std::pair<std::size_t, std::size_t>> Steps(const std::vector<IndexedStep>& path) {
  std::vector<std::pair<std::size_t, std::size_t>> steps;
  for (const IndexedStep& step : path) steps.emplace_back(step.container.offset, step.index);
  return steps;
}

// Every member's key, value start and value end lead back to the member.
TEST(JsonIndex, PathToAByteNamesTheMemberThatHoldsIt) {
  for (const std::string& text : StrictTexts()) {
    for (const JsonIndexOptions& options : kOptionSets) {
      const auto index = JsonIndex::Build(text, options).index;
      EXPECT_TRUE(index->PathTo(text.size()).empty());
      std::vector<std::vector<IndexedStep>> pending{{}};
      while (!pending.empty()) {
        const std::vector<IndexedStep> path = std::move(pending.back());
        pending.pop_back();
        const IndexedNode node = path.empty() ? index->Root() : path.back().member.value;
        if (!path.empty()) {
          const std::string_view value = index->ValueText(node);
          const std::size_t last = node.offset + value.size() - 1;
          EXPECT_EQ(Steps(index->PathTo(node.offset)), Steps(path))
              << text << " at " << node.offset;
          EXPECT_EQ(Steps(index->PathTo(last)), Steps(path)) << text << " at " << last;
          const std::size_t key = path.back().member.key;
          if (key != IndexedMember::kNoKey) {
            EXPECT_EQ(Steps(index->PathTo(key)), Steps(path)) << text << " at key " << key;
          }
        }
        for (std::size_t i = 0; i < index->Count(node); ++i) {
          std::vector<IndexedStep> child = path;
          child.push_back({node, i, index->Child(node, i)});
          pending.push_back(std::move(child));
        }
      }
    }
  }
}

TEST(JsonIndex, NestsDeeperThanTheStackWithoutRecursion) {
  const std::string text = DeepNesting(200000);
  const auto document = TJSONDocument::Parse(text);
  // Each level costs the index about 70 bytes while it is open.
  const auto index = JsonIndex::Build(text, {64, 512, std::size_t{64} << 20, {}}).index;
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(IndexDisagreement(*index, *document, false), "");
}

TEST(JsonIndex, JsonLinesMakeASequence) {
  const std::string text = "{\"a\":1}\n\n[2]\r\n\"three\"\n4";
  const auto index = JsonIndex::Build(text, {1, 0, 0, {}}).index;
  ASSERT_TRUE(index->IsSequence());
  EXPECT_EQ(index->Root().offset, IndexedNode::kSequenceRoot);
  EXPECT_EQ(index->Count(index->Root()), 4u);
  EXPECT_EQ(index->ValueText(index->Child(index->Root(), 2).value), "\"three\"");
  EXPECT_EQ(index->ValueText(index->Child(index->Root(), 3).value), "4");
}

struct NotStrictCase {
  const char* why;
  std::string text;
  std::size_t offset;
};

TEST(JsonIndex, StopsAtTheFirstByteThatIsNotStrict) {
  const NotStrictCase cases[] = {
      {"empty", "", 0},
      {"only blanks", " \n ", 3},
      {"trailing comma in an object", R"({"a":1,})", 7},
      {"trailing comma in an array", "[1,]", 3},
      {"elided item", "[1,,2]", 3},
      {"line comment", "// c\n{}", 0},
      {"hash comment", "{\"a\":1}\n# c", 8},
      {"block comment", "[1/*x*/]", 2},
      {"single quotes", "{'a':1}", 1},
      {"bare key", "{a:1}", 1},
      {"bare word", "[abc]", 1},
      {"keyword in capitals", "[True]", 1},
      {"keyword run on", "[truex]", 5},
      {"keyword cut short", "[nul]", 1},
      {"leading zero", "[01]", 2},
      {"no digit after the point", "[1.]", 3},
      {"no digit before the point", "[.5]", 1},
      {"empty exponent", "[1e]", 3},
      {"lone minus", "[-]", 2},
      {"plus sign", "[+1]", 1},
      {"hexadecimal", "[0x1F]", 2},
      {"unknown escape", R"(["a\qb"])", 4},
      {"short unicode escape", R"(["a\u12G4"])", 7},
      {"raw tab in a string", "[\"tab\there\"]", 5},
      {"raw line break in a string", "[\"a\nb\"]", 3},
      {"control code in a long string", "[\"0123456789abcdefghij\x01\"]", 22},
      {"unterminated string", "[\"a", 3},
      {"unterminated long string", "[\"" + std::string(40, 'x'), 42},
      {"escape at the end", "[\"a\\", 4},
      {"no colon", R"({"a" 1})", 5},
      {"equals for colon", R"({"a"=1})", 4},
      {"no comma between members", R"({"a":1 "b":2})", 7},
      {"no comma between items", "[1 2]", 3},
      {"semicolon", "[1;2]", 2},
      {"unclosed array", "[1,2", 4},
      {"unclosed object", "{\"a\":[", 6},
      {"extra closer", "{\"a\":1}}", 7},
      {"mismatched closer", "[1}", 2},
      {"two values on a line", "1 2", 2},
      {"two objects on a line", R"({"a":1} {"b":2})", 8},
      {"NUL after the value", std::string("[1]\0", 4), 3},
      {"NUL on a line of its own", std::string("[1]\n\0", 5), 4},
      {"byte order mark", "\xEF\xBB\xBF{}", 0},
      {"missing value", R"({"a":})", 5},
  };
  for (const NotStrictCase& c : cases) {
    const JsonIndexOutcome outcome = JsonIndex::Build(c.text);
    EXPECT_EQ(outcome.stop, Stop::kNotStrict) << c.why;
    EXPECT_EQ(outcome.stop_offset, c.offset) << c.why;
    EXPECT_EQ(outcome.index, nullptr) << c.why;
  }
}

// Random strict documents of every kind of value, blanks between tokens and
// sometimes several on their own lines.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(uint32_t seed) : random_(seed) {}

  std::string Text() {
    std::string text;
    const int values = Below(4) == 0 ? 1 + Below(4) : 1;
    for (int i = 0; i < values; ++i) {
      if (i > 0) text += Below(2) ? "\n" : "\r\n\n";
      Value(text, 0);
    }
    return text;
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  void Blanks(std::string& text) {
    static const char* const kBlanks[] = {"", "", "", " ", "\n  ", "\t", "\r\n"};
    text += kBlanks[Below(7)];
  }
  void String(std::string& text) {
    static const char* const kPieces[] = {
        "a",         "word ",   "\\\"",           "\\\\",     "\\/",     "\\b\\f",
        "\\n\\r\\t", "\\u0041", "\\ud83d\\ude00", "\xC3\xA9", "\\u0000", "0123456789abcdef"};
    text += '"';
    for (int n = Below(6); n > 0; --n) text += kPieces[Below(12)];
    text += '"';
  }
  void Number(std::string& text) {
    static const char* const kNumbers[] = {"0",
                                           "-0",
                                           "7",
                                           "-12",
                                           "3.25",
                                           "1e5",
                                           "2E-3",
                                           "-4.5e+10",
                                           "2147483648",
                                           "1e400",
                                           "12345678901234567890123",
                                           "0.000001"};
    text += kNumbers[Below(12)];
  }
  void Value(std::string& text, int depth) {
    const int kind = depth > 5 ? 2 + Below(4) : Below(6);
    switch (kind) {
      case 0:
      case 1: {
        const bool is_object = kind == 0;
        text += is_object ? '{' : '[';
        const int count = depth < 2 && Below(3) == 0 ? Below(40) : Below(4);
        for (int i = 0; i < count; ++i) {
          if (i > 0) text += ',';
          Blanks(text);
          if (is_object) {
            String(text);
            Blanks(text);
            text += ':';
            Blanks(text);
          }
          Value(text, depth + 1);
          Blanks(text);
        }
        text += is_object ? '}' : ']';
        return;
      }
      case 2:
        String(text);
        return;
      case 3:
        Number(text);
        return;
      default:
        text += Below(3) == 0 ? "null" : Below(2) ? "true" : "false";
    }
  }

  std::mt19937 random_;
};

TEST(JsonIndex, AgreesWithTheFullParseOnGeneratedDocuments) {
  DocumentGenerator generator(29);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = generator.Text();
    const JsonIndexOptions& options = kOptionSets[round % 3];
    const JsonIndexOutcome outcome = JsonIndex::Build(text, options);
    ASSERT_EQ(outcome.stop, Stop::kNone) << text << " stopped at " << outcome.stop_offset;
    const auto document = TJSONDocument::Parse(text);
    ASSERT_EQ(IndexDisagreement(*outcome.index, *document), "") << text;
    ASSERT_EQ(WriterDisagreement(*outcome.index, *document), "") << text;
  }
}

// Whatever the index accepts, the full parser reads the same way: strict
// texts, given and generated, with random bytes changed, added or removed.
TEST(JsonIndex, NeverAcceptsWhatTheFullParseReadsOtherwise) {
  std::mt19937 random(20261217);
  DocumentGenerator generator(17);
  const std::string likely = "{}[]\",:\\ \n\t0123456789-+.eEtruefalsn/*#'x\x01\xC3";
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text =
        round % 2 ? generator.Text() : StrictTexts()[random() % StrictTexts().size()];
    if (text.size() > 2000) continue;
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0 && !text.empty(); --edits) {
      const std::size_t at = random() % text.size();
      const char byte = likely[random() % likely.size()];
      switch (random() % 3) {
        case 0:
          text[at] = byte;
          break;
        case 1:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
          break;
        default:
          text.erase(at, 1);
          break;
      }
    }
    const JsonIndexOutcome outcome = JsonIndex::Build(text, kOptionSets[round % 3]);
    if (outcome.stop != Stop::kNone) continue;
    ++accepted;
    std::unique_ptr<TJSONDocument> document;
    ASSERT_NO_THROW(document = TJSONDocument::Parse(text)) << text;
    ASSERT_EQ(IndexDisagreement(*outcome.index, *document), "") << text;
    ASSERT_EQ(WriterDisagreement(*outcome.index, *document), "") << text;
  }
  EXPECT_GT(accepted, 1000);
}

JsonIndexOptions TwoThreads(JsonIndexOptions options) {
  options.threads = 2;
  options.parallel_from = 0;
  return options;
}

std::string Lines(const std::string& open, const std::string& item, const std::string& separator,
                  const std::string& close) {
  std::string text = open;
  for (int i = 0; i < 300; ++i) {
    if (i > 0) text += separator;
    for (const char c : item) text += c == '#' ? std::to_string(i) : std::string(1, c);
  }
  return text + close;
}

// Recorded containers and a sequence know how many of their children are
// objects and arrays; a short one is left to a walk. (The agreement checks
// compare the counts of every recorded container with the full parse.)
TEST(JsonIndex, CountsTheContainersAmongAContainersChildren) {
  const std::string mixed = R"({"a":[1,[],{}],"b":{},"c":[[]],"d":"x"})";
  const JsonIndexOptions recorded{4, 16, 0, {}};
  struct Case {
    std::string text;
    ContainerChildren root;
  };
  const Case cases[] = {
      {NumberArray(100), {0, 0}},
      {"{\"a\":1}\n{\"b\":2}\n[3]\n{}\n4\n", {3, 1}},
      {mixed, {1, 2}},
  };
  for (const Case& tested : cases) {
    const auto index = JsonIndex::Build(tested.text, recorded).index;
    ASSERT_NE(index, nullptr) << tested.text;
    EXPECT_EQ(index->ChildContainers(index->Root()), tested.root) << tested.text;
  }
  const auto index = JsonIndex::Build(mixed, recorded).index;
  EXPECT_EQ(index->ChildContainers(index->Child(index->Root(), 1).value), std::nullopt);
}

// A second thread scans from a line break past the middle: in an array of
// records, among an object's members, between JSON Lines; its part is taken
// over and the index agrees with the full parse.
TEST(JsonIndex, TakesOverAPartScannedByASecondThread) {
  const std::string texts[] = {
      Lines("{\"records\":[\n", R"({"id":#,"tags":["a","b"],"p":{"x":#}})", ",\n", "\n]}"),
      Lines("{\n", R"("key#":[#,"v",{"n":null}])", ",\n", "\n}"),
      Lines("", R"({"id":#,"list":[#,#]})", "\n", "\n"),
      Lines("[", "#", ",\n", "]"),
  };
  for (const std::string& text : texts) {
    const auto document = TJSONDocument::Parse(text);
    for (const JsonIndexOptions& options : kOptionSets) {
      const JsonIndexOutcome outcome = JsonIndex::Build(text, TwoThreads(options));
      ASSERT_NE(outcome.index, nullptr) << text;
      EXPECT_EQ(outcome.index->Parts(), 2u) << text;
      EXPECT_EQ(IndexDisagreement(*outcome.index, *document), "") << text;
      const IndexedNode root = outcome.index->Root();
      const IndexedMember last = outcome.index->Child(root, outcome.index->Count(root) - 1);
      EXPECT_EQ(outcome.index->PathTo(last.value.offset).size(), 1u) << text;
    }
  }
}

// The second thread says which of its part's bytes it has read, for a mapped
// file to let their pages go: ranges inside its part, behind its progress.
TEST(JsonIndex, TheSecondThreadSaysWhatItHasRead) {
  std::string text;
  for (int i = 0; text.size() < (std::size_t{24} << 20); ++i) {
    text += R"({"id":)" + std::to_string(i) +
            R"(,"name":"some text to make a line longer"})"
            "\n";
  }
  std::size_t least_from = text.size();
  std::size_t most_to = 0;
  JsonIndexOptions options = TwoThreads({});
  // Called on the second thread only, and joined before Build returns.
  options.part_read = [&](std::size_t from, std::size_t to) {
    least_from = std::min(least_from, from);
    most_to = std::max(most_to, to);
  };
  const JsonIndexOutcome outcome = JsonIndex::Build(text, options);
  ASSERT_NE(outcome.index, nullptr);
  ASSERT_EQ(outcome.index->Parts(), 2u);
  EXPECT_GE(least_from, text.size() / 2);
  EXPECT_GT(most_to, least_from);
  EXPECT_LE(most_to, text.size());
}

// The second thread guesses a top-level value after "key":, and scans the
// array there; the main scan passes by inside the object and drops it.
TEST(JsonIndex, DropsAPartGuessedWrong) {
  const std::string text = "{\"pad\":\"" + std::string(std::size_t{7} << 20, 'x') + "\",\"k\":\n" +
                           NumberArray(1000000) + "}";
  const JsonIndexOutcome outcome = JsonIndex::Build(text, TwoThreads({}));
  ASSERT_NE(outcome.index, nullptr);
  EXPECT_EQ(outcome.index->Parts(), 1u);
  const IndexedNode array = outcome.index->Child(outcome.index->Root(), 1).value;
  EXPECT_EQ(outcome.index->Count(array), 1000000u);
}

// Two threads or one, every text ends the same way: the same index, or the
// same stop at the same byte.
TEST(JsonIndex, TwoThreadsStopWhereOneDoes) {
  std::mt19937 random(1217);
  DocumentGenerator generator(29);
  int split = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = generator.Text();
    if (round % 2 && !text.empty()) text.erase(random() % text.size(), 1);
    const JsonIndexOptions& options = kOptionSets[round % 3];
    const JsonIndexOutcome one = JsonIndex::Build(text, options);
    const JsonIndexOutcome two = JsonIndex::Build(text, TwoThreads(options));
    ASSERT_EQ(two.stop, one.stop) << text;
    if (one.stop != Stop::kNone) {
      ASSERT_EQ(two.stop_offset, one.stop_offset) << text;
      continue;
    }
    split += two.index->Parts() == 2;
    ASSERT_EQ(IndexDisagreement(*two.index, *TJSONDocument::Parse(text)), "") << text;
  }
  EXPECT_GT(split, 300);
}

TEST(JsonIndex, GivesUpBeyondItsMemoryLimit) {
  const std::string text = DeepNesting(1000);
  const JsonIndexOutcome outcome = JsonIndex::Build(text, {64, 0, 4096, {}});
  EXPECT_EQ(outcome.stop, Stop::kTooLarge);
  EXPECT_EQ(outcome.index, nullptr);
}

TEST(JsonIndex, ProgressCanCancel) {
  const std::string text = NumberArray(2000000);
  int reports = 0;
  JsonIndexOptions options;
  options.progress = [&reports](std::size_t done, std::size_t total) {
    ++reports;
    return done < total / 4;
  };
  const JsonIndexOutcome outcome = JsonIndex::Build(text, options);
  EXPECT_EQ(outcome.stop, Stop::kCancelled);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(outcome.index, nullptr);
}

// Single digits are the densest items there are: the checkpoints bound it.
TEST(JsonIndex, StaysSmallOnAnArrayOfDigits) {
  std::string text = "[";
  for (int i = 0; i < 1000000; ++i) {
    if (i > 0) text += ',';
    text += static_cast<char>('0' + i % 10);
  }
  text += "]";
  const auto index = JsonIndex::Build(text).index;
  ASSERT_NE(index, nullptr);
  EXPECT_LT(index->MemoryBytes(), text.size() / 15);
  EXPECT_EQ(index->ValueText(index->Child(index->Root(), 999999).value), "9");
}

}  // namespace
}  // namespace ujson
