// An indexed text walked through handles gives what the same text parsed in
// full gives: kinds, counts, keys, every leaf's value, every node's written
// texts and copies.
#include <ujson/json_index.h>
#include <ujson/ujson.h>

#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/generated_texts.h"
#include "copy/path_copy.h"
#include "document/indexed_document.h"
#include "document/parsed_document.h"
#include "logic_test_support.h"

using vantory::ChildRef;
using vantory::IndexedDocument;
using vantory::ParsedDocument;
using vantory::ShownDocument;
using vantory::ValueHandle;

namespace {

using vantory::testing::Deep;
using vantory::testing::NumberArray;

// Checkpoints at every child and every container recorded, some of both, and
// the window's own settings.
const ujson::JsonIndexOptions kOptionSets[] = {{1, 0, 0, {}}, {3, 12, 0, {}}, {}};

// What a document writes of value: compact, or indented with step (and an
// indent of step + 1, so that the starting indent is seen apart from it).
std::string Written(const ShownDocument& document, ValueHandle value, int32_t step = 0) {
  std::string text;
  const auto sink = [&text](std::string_view piece) {
    text += piece;
    return true;
  };
  if (step == 0) {
    document.WriteCompact(value, sink);
  } else {
    document.WriteIndented(value, step, sink, step + 1);
  }
  return text;
}

// Walks both documents side by side, depth first without recursion; the
// indexed one row after row with NextChild as the list reads it, and each
// row again with Child as a jump to it reads it. Written texts are compared
// down to a few levels: each is the whole subtree's, so deep nesting would
// make them quadratic.
void CompareWalks(const ShownDocument& parsed, const ShownDocument& indexed) {
  constexpr int kWrittenLevels = 8;
  struct Pair {
    ValueHandle expected;
    ValueHandle actual;
    int level;
  };
  std::vector<Pair> pending{{parsed.Root(), indexed.Root(), 0}};
  while (!pending.empty()) {
    const auto [expected, actual, level] = pending.back();
    pending.pop_back();
    QCOMPARE(indexed.Kind(actual), parsed.Kind(expected));
    if (level < kWrittenLevels) {
      QCOMPARE(Written(indexed, actual), Written(parsed, expected));
      QCOMPARE(Written(indexed, actual, 2), Written(parsed, expected, 2));
    }
    const std::size_t count = parsed.Count(expected);
    QCOMPARE(indexed.Count(actual), count);
    if (count == 0) {
      QCOMPARE(ujson::TJSONObject::ValueText(indexed.ReadValue(actual).value),
               ujson::TJSONObject::ValueText(parsed.ReadValue(expected).value));
      continue;
    }
    ChildRef row;
    for (std::size_t i = 0; i < count; ++i) {
      row = i == 0 ? indexed.Child(actual, 0) : indexed.NextChild(actual, row);
      const ChildRef jumped = indexed.Child(actual, i);
      QCOMPARE(row.index, i);
      QVERIFY(jumped.value == row.value);
      const ChildRef wanted = parsed.Child(expected, i);
      QCOMPARE(indexed.Key(actual, row), parsed.Key(expected, wanted));
      pending.push_back({wanted.value, row.value, level + 1});
    }
  }
}

void AddRow(const char* name, const std::string& text) {
  QTest::newRow(name) << QByteArray::fromStdString(text);
}

}  // namespace

class IndexedDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void AgreesWithTheFullParse_data() {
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
    AddRow("repeated keys", R"({"k":1,"k":[2],"k":{}})");
    AddRow("empty containers", R"([{},[],[[]],{"":{}}])");
    AddRow("deep nesting", Deep(3000));
    AddRow("huge array", NumberArray(5000));
    AddRow("records", "{\"records\":[" +
                          std::string(R"({"id":1,"tags":["x","y"],"p":{"q":[1,2]}},)") +
                          NumberArray(300) + ",\"" + std::string(600, 'w') + "\"]}");
    AddRow("JSON Lines with blank lines", "{\"a\":1}\n\n[2,{\"b\":3}]\r\n\n\"s\"\n4.0\n");
  }
  void AgreesWithTheFullParse() {
    QFETCH(QByteArray, json);
    const std::string text = json.toStdString();
    const ParsedDocument parsed(ujson::TJSONDocument::Parse(text));
    for (const ujson::JsonIndexOptions& options : kOptionSets) {
      ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text, options);
      QCOMPARE(outcome.stop, ujson::JsonIndexOutcome::Stop::kNone);
      const IndexedDocument indexed(nullptr, std::move(outcome.index));
      QCOMPARE(indexed.IsSequence(), parsed.IsSequence());
      QVERIFY(indexed.Parsed() == nullptr);
      CompareWalks(parsed, indexed);
      // The top of a sequence writes as the document does: its values in turn.
      QCOMPARE(Written(indexed, indexed.Root()), parsed.Parsed()->AsText());
      QCOMPARE(indexed.CompactBytes(indexed.Root()), parsed.Parsed()->AsText().size());
    }
  }

  // Copies of the top and of its children: the same bytes, and the same
  // measure before a copy, whichever way the text was read.
  void CopiesAgreeWithTheFullParse_data() { AgreesWithTheFullParse_data(); }
  void CopiesAgreeWithTheFullParse() {
    QFETCH(QByteArray, json);
    const std::string text = json.toStdString();
    const ParsedDocument parsed(ujson::TJSONDocument::Parse(text));
    ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text, kOptionSets[1]);
    const IndexedDocument indexed(nullptr, std::move(outcome.index));
    std::vector<std::pair<ValueHandle, ValueHandle>> nodes{{parsed.Root(), indexed.Root()}};
    for (std::size_t i = 0; i < parsed.Count(parsed.Root()); ++i) {
      nodes.emplace_back(parsed.Child(parsed.Root(), i).value,
                         indexed.Child(indexed.Root(), i).value);
    }
    const auto format = vantory::DisplayFormat::FromUserLocale();
    for (const auto& [expected, actual] : nodes) {
      for (const vantory::CopyKind kind :
           {vantory::CopyKind::kValue, vantory::CopyKind::kJson, vantory::CopyKind::kIndented}) {
        QCOMPARE(vantory::PathCopyBytes(indexed, {}, actual, kind, format),
                 vantory::PathCopyBytes(parsed, {}, expected, kind, format));
        // A value's text measures the copy of an indexed one: the compact
        // text's size where the text is compact.
        const qint64 compact = vantory::MeasureCopyBytes(parsed, expected, kind);
        const qint64 spanned = vantory::MeasureCopyBytes(indexed, actual, kind);
        QCOMPARE(spanned == 0, compact == 0);
        if (parsed.Parsed()->AsText() == text) QCOMPARE(spanned, compact);
      }
    }
  }

  // Copies of megabytes, whose clipboard buffer is made ahead for the text
  // the value spans: the same bytes where the copy is far shorter than that
  // text, longer than it, and where the top is a sequence of lines.
  void LargeCopiesAgreeWithTheFullParse_data() {
    QTest::addColumn<QByteArray>("json");
    constexpr int kItems = 200'000;
    std::string blanks = "[\n";
    std::string longer = "[";
    std::string lines;
    for (int i = 0; i < kItems; ++i) {
      blanks += "  { \"id\" : " + std::to_string(i) + " ,  \"tags\" : [ \"a\" , \"b\" ] },\n";
      // The writer escapes a slash after '<': each "</" is written "<\/".
      longer += "\"</</</</</</</</</</</</\",";
      lines += "{\"id\":" + std::to_string(i) + ",\"ok\":true}\r\n";
    }
    AddRow("blanks dropped", blanks + "null]");
    AddRow("written longer than the text", longer + "null]");
    AddRow("JSON Lines ending in CR LF", lines);
  }
  void LargeCopiesAgreeWithTheFullParse() {
    QFETCH(QByteArray, json);
    const std::string text = json.toStdString();
    const ParsedDocument parsed(ujson::TJSONDocument::Parse(text));
    ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text);
    const IndexedDocument indexed(nullptr, std::move(outcome.index));
    const auto format = vantory::DisplayFormat::FromUserLocale();
    for (const vantory::CopyKind kind : {vantory::CopyKind::kJson, vantory::CopyKind::kIndented}) {
      const auto copied = vantory::PathCopyBytes(indexed, {}, indexed.Root(), kind, format);
      QVERIFY(copied == vantory::PathCopyBytes(parsed, {}, parsed.Root(), kind, format));
    }
  }

  void ResolvedKeysStayWhereTheyWere() {
    const auto text = std::make_shared<const std::string>(R"({"a\u0062":1,"c\td":2})");
    ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(*text);
    QVERIFY(outcome.index != nullptr);
    const IndexedDocument indexed(text, std::move(outcome.index));
    const ChildRef first = indexed.Child(indexed.Root(), 0);
    const std::string_view key = indexed.Key(indexed.Root(), first);
    QCOMPARE(key, std::string_view("ab"));
    // Other keys resolved later leave the first one's bytes in place.
    QCOMPARE(indexed.Key(indexed.Root(), indexed.Child(indexed.Root(), 1)),
             std::string_view("c\td"));
    QCOMPARE(indexed.Key(indexed.Root(), first).data(), key.data());
  }
};

VANTORY_TEST_MAIN(IndexedDocumentTest)
#include "indexed_document_test.moc"
