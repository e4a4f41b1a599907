// An indexed document's text pane lines and row spans agree with those of the
// same text parsed in full: every line, the count, the written text, and where
// each row lies, for every shape of document and index.
#include <ujson/json_index.h>
#include <ujson/ujson.h>

#include <QTest>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/generated_texts.h"
#include "document/indexed_document.h"
#include "document/parsed_document.h"
#include "lines/indented_lines.h"
#include "lines/indexed_lines.h"
#include "lines/indexed_node_lines.h"
#include "lines/node_lines.h"
#include "lines/shown_lines.h"
#include "lines/shown_node_lines.h"
#include "logic_test_support.h"

namespace vantory {
namespace {

using vantory::testing::NumberArray;

std::string Deep(int levels) { return vantory::testing::Deep(levels, "[0,1]"); }

// Items of several lines each, so that marks and kept counts are of lines, not items.
std::string PairArray(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    const std::string n = std::to_string(i);
    text += i % 3 == 0 ? std::string("[").append(n).append(",{\"k\":").append(n).append("}]")
                       : std::string("{\"a\":[").append(n).append("]}");
  }
  return text + "]";
}

std::string Records(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "{\"id\":" + std::to_string(i) + ",\"tags\":[\"x\",\"y\"],\"n\":{\"v\":1.50}}\n";
    if (i % 7 == 0) text += "\n";
  }
  return text;
}

// A random strict document: containers of every small size and now and then
// a wide one near the top, one-member chains, escapes and numbers of both kinds.
class DocumentMaker {
 public:
  explicit DocumentMaker(uint32_t seed) : random_(seed) {}

  std::string Value(int depth) {
    static const char* const kLeaves[] = {
        "0",    "-12.50", "1e400", "12345678901234567890", "true", "null", "\"a\\u00e9\\n\"",
        "\"\"", "\"x\""};
    if (depth > 6 || Below(3) == 0) return kLeaves[Below(std::size(kLeaves))];
    const bool object = Below(2) == 0;
    const int count = depth < 2 && Below(8) == 0 ? 150 : Below(4);
    std::string text(1, object ? '{' : '[');
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ',';
      if (object) text += Below(4) == 0 ? "\"k\\t" + std::to_string(i) + "\":" : "\"k\":";
      text += Value(depth + 1);
    }
    return text + (object ? '}' : ']');
  }

 private:
  int Below(std::size_t n) { return static_cast<int>(random_() % n); }

  std::mt19937 random_;
};

// Every container recorded with a checkpoint at each child; small ones
// recorded, checkpoints every few; and the window's own settings.
const ujson::JsonIndexOptions kOptionSets[] = {{1, 0, 0, {}}, {4, 16, 0, {}}, {}};

std::string Written(const LineSource& lines, int64_t first, int64_t count) {
  std::string text;
  lines.WriteLines(first, count, [&text](std::string_view chunk) {
    text.append(chunk);
    return true;
  });
  return text;
}

struct Pair {
  const ujson::TZAbstractObject* parsed;
  ValueHandle indexed;
};

// Containers of both documents side by side, depth first, at most limit of them.
std::vector<Pair> Containers(const ParsedDocument& parsed, const IndexedDocument& indexed,
                             std::size_t limit) {
  std::vector<Pair> found;
  std::vector<std::pair<ValueHandle, ValueHandle>> pending{{parsed.Root(), indexed.Root()}};
  while (!pending.empty() && found.size() < limit) {
    const auto [expected, actual] = pending.back();
    pending.pop_back();
    const std::size_t count = parsed.Count(expected);
    if (count == 0) continue;
    found.push_back({ParsedDocument::ValueOf(expected), actual});
    for (std::size_t i = 0; i < count; ++i) {
      pending.emplace_back(parsed.Child(expected, i).value, indexed.Child(actual, i).value);
    }
  }
  return found;
}

std::unique_ptr<IndexedDocument> Index(const std::string& text,
                                       const ujson::JsonIndexOptions& options) {
  ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text, options);
  if (outcome.stop != ujson::JsonIndexOutcome::Stop::kNone) return nullptr;
  return std::make_unique<IndexedDocument>(nullptr, std::move(outcome.index));
}

void AddRow(const char* name, const std::string& text) {
  QTest::newRow(name) << QByteArray::fromStdString(text);
}

}  // namespace

class IndexedLinesTest : public QObject {
  Q_OBJECT

 private:
  // Every line, the count, the whole and partial written text, and the lines
  // in a list, of one node of each document.
  static void CompareLines(const LineSource& expected, const LineSource& actual) {
    const int64_t count = expected.LineCount();
    QCOMPARE(actual.LineCount(), count);
    for (int64_t i = 0; i < count; ++i) QCOMPARE(actual.Line(i), expected.Line(i));
    QCOMPARE(actual.Line(count), std::string());
    QCOMPARE(Written(actual, 0, count), Written(expected, 0, count));
    for (int64_t first = 0; first < count; first += 1 + count / 7) {
      QCOMPARE(Written(actual, first, 5), Written(expected, first, 5));
      std::vector<std::string> wanted;
      std::vector<std::string> got;
      expected.AppendLines(first, 9, 40, wanted);
      actual.AppendLines(first, 9, 40, got);
      QCOMPARE(got, wanted);
    }
  }

  // Every row's span, in order and backwards, and paths one and two steps in.
  static void CompareRows(NodeLines& expected, ShownNodeLines& actual, std::size_t rows) {
    const auto count = static_cast<int32_t>(rows);
    for (int32_t row = -1; row <= count; ++row) QCOMPARE(actual.Row(row), expected.Row(row));
    for (int32_t row = count - 1; row >= 0; row -= 1 + count / 5) {
      QCOMPARE(actual.Row(row), expected.Row(row));
      for (int32_t inner : {0, 1, 3}) {
        const PathStep path[] = {PathStep::Item(row), PathStep::Item(inner)};
        QCOMPARE(actual.PathSpan(path), expected.PathSpan(path));
      }
    }
    QCOMPARE(actual.PathSpan({}), expected.PathSpan({}));
  }

 private slots:
  void AgreesWithParsedLines_data() {
    QTest::addColumn<QByteArray>("json");
    AddRow("scalar", "-0.50e+3");
    AddRow("every kind", R"({"o":{"a":1},"l":[true,false,null],"s":"x","e":{},"z":[],"n":null})");
    AddRow("numbers of every form",
           "[0,-0,7,-12,1.5,-0.0,1e3,1E-3,2.50e+10,9223372036854775807,9223372036854775808,"
           "-9223372036854775809,123456789012345678901234567890,1e400,0.1000000000000000055511]");
    AddRow("escapes",
           "{\"q\\\"b\\\\s\":\"<\\/ \\u0001 \\t \\n \\ud83d\\ude00\","
           "\"a\\u00e9\":[\"\\u20ac\"],\"\\n\":1}");
    AddRow("non-ASCII",
           "{\"\xC3\xA9\":\"\xE2\x82\xAC \xF0\x9F\x98\x80\",\"\xE2\x82\xAC\":[\"\xC3\xA9\"]}");
    AddRow("empty containers", R"([{},[],[[]],{"":{}},{"a":[]}])");
    AddRow("one-member chains", R"({"a":{"b":[[1,2]]},"c":[{"d":{"e":2,"f":[3]}}]})");
    AddRow("deep nesting", Deep(400));
    AddRow("big array", NumberArray(3000));
    AddRow("array of several-line items", PairArray(700));
    AddRow("JSON Lines with blank lines", "{\"a\":1}\n\n[2,{\"b\":3}]\r\n\n\"s\"\n4.0\n");
    AddRow("many records", Records(400));
    AddRow("one record", "{\"a\":[1,2]}\n");
  }
  void AgreesWithParsedLines() {
    QFETCH(QByteArray, json);
    const std::string text = json.toStdString();
    const auto parsed_document =
        std::shared_ptr<const ujson::TJSONDocument>(ujson::TJSONDocument::Parse(text));
    const ParsedDocument parsed(parsed_document);
    for (const ujson::JsonIndexOptions& options : kOptionSets) {
      const auto indexed = Index(text, options);
      QVERIFY(indexed != nullptr);
      IndentedLineIndex parsed_index;
      IndexedLineIndex indexed_index(indexed->Index());
      for (const Pair& pair : Containers(parsed, *indexed, 12)) {
        const bool top = pair.parsed == &parsed_document->Root();
        const auto expected =
            MakeNodeLines(parsed, ParsedDocument::HandleOf(pair.parsed), parsed_index);
        const auto actual = MakeNodeLines(*indexed, pair.indexed, parsed_index, &indexed_index);
        CompareLines(*expected, *actual);
        NodeLines expected_rows(*pair.parsed, top && parsed.IsSequence(), &parsed_index);
        ShownNodeLines actual_rows(*indexed, pair.indexed, nullptr, &indexed_index);
        CompareRows(expected_rows, actual_rows,
                    parsed.Count(ParsedDocument::HandleOf(pair.parsed)));
      }
      if (parsed.Count(parsed.Root()) == 0) {  // a scalar document
        CompareLines(*MakeNodeLines(parsed, parsed.Root(), parsed_index),
                     *MakeNodeLines(*indexed, indexed->Root(), parsed_index, &indexed_index));
      }
    }
  }

  // Random documents, each line and row of the root against the parsed side.
  void AgreesOnRandomDocuments() {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      const std::string text = DocumentMaker(seed).Value(0);
      const auto parsed_document =
          std::shared_ptr<const ujson::TJSONDocument>(ujson::TJSONDocument::Parse(text));
      const ParsedDocument parsed(parsed_document);
      const auto indexed = Index(text, {2, 24, 0, {}});
      QVERIFY2(indexed != nullptr, text.c_str());
      IndentedLineIndex parsed_index;
      IndexedLineIndex indexed_index(indexed->Index());
      CompareLines(*MakeNodeLines(parsed, parsed.Root(), parsed_index),
                   *MakeNodeLines(*indexed, indexed->Root(), parsed_index, &indexed_index));
      NodeLines expected_rows(parsed_document->Root(), false, &parsed_index);
      ShownNodeLines actual_rows(*indexed, indexed->Root(), nullptr, &indexed_index);
      CompareRows(expected_rows, actual_rows, parsed.Count(parsed.Root()));
    }
  }

  // A count made a few values at a time ends where a count at once does, and
  // lines asked for on the way are right.
  void CountingInSlicesGivesTheSameLines() {
    for (const std::string& text : {PairArray(900), Records(500), Deep(300)}) {
      const auto parsed =
          std::shared_ptr<const ujson::TJSONDocument>(ujson::TJSONDocument::Parse(text));
      IndentedLineIndex parsed_index;
      const IndentedLines expected(*parsed, parsed_index);
      const auto indexed = Index(text, {4, 16, 0, {}});
      IndexedLineIndex index(indexed->Index());
      IndexedLines sliced(*indexed, indexed->Root(), index);
      int64_t seen = 0;
      int slices = 0;
      while (!sliced.CountSome(37)) {
        ++slices;
        const int64_t so_far = sliced.LinesSoFar();
        QVERIFY(so_far >= seen);
        QVERIFY(so_far <= expected.LineCount());
        seen = so_far;
        const int64_t line = so_far * 2 / 3;
        QCOMPARE(sliced.Line(line), expected.Line(line));
      }
      QVERIFY(slices > 3);
      QCOMPARE(sliced.LinesSoFar(), expected.LineCount());
      QCOMPARE(sliced.LineCount(), expected.LineCount());
      IndexedLineIndex fresh(indexed->Index());
      QCOMPARE(IndexedLines(*indexed, indexed->Root(), fresh).LineCount(), expected.LineCount());
    }
  }

  // Nesting as deep as the parser takes is walked without recursion, in
  // lines and in row spans.
  void DeepNestingDoesNotRecurse() {
    const std::string text = Deep(10'000);
    const auto indexed = Index(text, {4, 16, 0, {}});
    QVERIFY(indexed != nullptr);
    IndexedLineIndex index(indexed->Index());
    const IndexedLines lines(*indexed, indexed->Root(), index);
    QCOMPARE(lines.LineCount(), int64_t{4});
    QCOMPARE(lines.Line(1), std::string("  0,"));
    QCOMPARE(lines.Line(3).size(), std::size_t{10'001});
    std::vector<PathStep> path;
    for (int i = 0; i < 10'000; ++i) {
      path.push_back(i % 2 == 0 ? PathStep::Member("k") : PathStep::Item(0));
    }
    QCOMPARE(IndexedNodeLines::PathSpan(indexed->Index().Root(), path, index), (LineSpan{0, 4}));
  }

  // A large container keeps its count and marks, and a line deep inside is
  // found from the nearest mark: memory stays a few bytes per kept container.
  void LargeContainersKeepMarksOnly() {
    const std::string text = NumberArray(100'000);
    const auto indexed = Index(text, {});
    IndexedLineIndex index(indexed->Index());
    const IndexedLines lines(*indexed, indexed->Root(), index);
    QCOMPARE(lines.LineCount(), int64_t{100'002});
    QCOMPARE(lines.Line(99'999), "  " + std::to_string(99'998 * 7 - 300) + ",");
    QCOMPARE(index.KeptCount(), std::size_t{1});
    QVERIFY(index.MemoryBytes() < text.size() / 10);
  }

  // A copy's source keeps its document, of either kind, alive while it is
  // read, and none is made once the document is gone.
  void CopySourceKeepsTheDocument() {
    const std::string text = NumberArray(50);
    std::shared_ptr<const ShownDocument> kinds[] = {
        std::make_shared<ParsedDocument>(ujson::TJSONDocument::Parse(text)),
        Index(text, {4, 16, 0, {}})};
    for (std::shared_ptr<const ShownDocument>& document : kinds) {
      const auto source = ShownLinesFor(document, document->Root());
      std::unique_ptr<const LineSource> lines = source();
      const std::weak_ptr<const ShownDocument> weak = document;
      document.reset();
      QVERIFY(!weak.expired());
      QCOMPARE(lines->LineCount(), int64_t{52});
      QCOMPARE(lines->Line(51), std::string("]"));
      lines.reset();
      QVERIFY(weak.expired());
      QVERIFY(source() == nullptr);
    }
  }
};

}  // namespace vantory

VANTORY_TEST_MAIN(vantory::IndexedLinesTest)
#include "indexed_lines_test.moc"
