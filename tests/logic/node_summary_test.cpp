// Kinds, counts and compact sizes of values, the size counted in slices and
// matching the library's compact text byte for byte.
#include <ujson/ujson.h>

#include <QTest>
#include <functional>

#include "logic_test_support.h"
#include "model/compact_size.h"
#include "model/node_summary.h"

using vantory::CompactSize;
using vantory::SummaryText;

namespace {

// Calls visit for value and every value below it, absent items included.
void ForEachValue(const ujson::TZAbstractObject* value,
                  const std::function<void(const ujson::TZAbstractObject*)>& visit) {
  visit(value);
  if (value == nullptr) return;
  for (int32_t index = 0; index < ujson::ChildCount(*value); ++index)
    ForEachValue(ujson::ChildAt(*value, index), visit);
}

std::size_t CountedInSlices(CompactSize size, std::size_t budget) {
  int slices = 0;
  while (!size.Step(budget)) ++slices;
  return size.Bytes();
}

void AddCompactSizeMatchesTheTextRows() {
  QTest::addColumn<QByteArray>("json");
  QTest::newRow("scalar") << QByteArray("12");
  QTest::newRow("empty containers") << QByteArray(R"({"a":{},"b":[],"c":[[],{}]})");
  QTest::newRow("escapes") << QByteArray(
      "{\"q\\\"b\\\\s\":\"<\\/ a/b \\u0001 \\u001f \\t \\n x\"}");
  QTest::newRow("a key that needs escapes") << QByteArray(R"({"</k\u0007":1})");
  QTest::newRow("non-ASCII") << QByteArray("{\"\xC3\xA9\":\"\xE2\x82\xAC \xF0\x9F\x98\x80\"}");
  QTest::newRow("exact and rewritten numbers") << QByteArray(
      "[12345678901234567890, -9223372036854775808, 1e400, 0.1, 1.50, -0, 0x1F, "
      "1e2, 123456789012]");
  QTest::newRow("keywords, absent items and lenient forms")
      << QByteArray("{a: TRUE, b = [1,,null,], 'c' => bare word; d: False}");
  QTest::newRow("duplicate keys") << QByteArray(R"({"a":1,"A":[2],"a":{"x":3}})");
  QTest::newRow("nested") << QByteArray(R"([[1,[2,[3,{"d":[4,{"e":[]}]}]]],"z"])");
  QTest::newRow("JSON Lines") << QByteArray("{\"a\":1}\n[2,3]\n\"x\"\nnull");
  QTest::newRow("a single line of JSON Lines") << QByteArray("[1]\n");
}

void AddSummariesRows() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QString>("decoration");
  QTest::addColumn<QString>("summary");
  QTest::newRow("object") << QByteArray(R"({"a":1,"b":2})") << "{2}"
                          << "object \u00B7 2 members \u00B7 13 B";
  QTest::newRow("one member") << QByteArray(R"({"a":1})") << "{1}"
                              << "object \u00B7 1 member \u00B7 7 B";
  QTest::newRow("one item") << QByteArray("[1]") << "[1]"
                            << "array \u00B7 1 item \u00B7 3 B";
  QTest::newRow("empty array") << QByteArray("[]") << "[0]"
                               << "array \u00B7 0 items \u00B7 2 B";
  QTest::newRow("string") << QByteArray(R"("ab")") << ""
                          << "string \u00B7 4 B";
  QTest::newRow("number") << QByteArray("1.5") << ""
                          << "number \u00B7 3 B";
  QTest::newRow("boolean") << QByteArray("true") << ""
                           << "boolean \u00B7 4 B";
  QTest::newRow("null") << QByteArray("null") << ""
                        << "null \u00B7 4 B";
  QTest::newRow("JSON Lines root") << QByteArray("{\"a\":1}\n[2]\n3") << "[3]"
                                   << "array \u00B7 3 items \u00B7 15 B";
}

}  // namespace

class NodeSummaryTest : public QObject {
  Q_OBJECT

 private slots:
  void compactSizeMatchesTheText_data() { AddCompactSizeMatchesTheTextRows(); }
  void compactSizeMatchesTheText() {
    QFETCH(QByteArray, json);
    const auto document = ujson::TJSONDocument::Parse(json.toStdString());
    const std::size_t text_size = document->AsText().size();
    QCOMPARE(CountedInSlices(CompactSize(*document), 1), text_size);
    QCOMPARE(CountedInSlices(CompactSize(*document), 1000), text_size);
    ForEachValue(&document->Root(), [](const ujson::TZAbstractObject* value) {
      QCOMPARE(CompactSize::Of(value), ujson::TJSONObject::ValueText(value).size());
    });
  }

  void countIsResumableAndCancelable() {
    // 1 + 2000 values: a budget of 100 needs many slices, each leaving a
    // partial count; dropping the counter midway is the cancel.
    std::string json = "[";
    for (int index = 0; index < 1000; ++index) json += index == 0 ? "[1]" : ",[1]";
    json += "]";
    const auto document = ujson::TJSONDocument::Parse(json);
    CompactSize size(&document->Root());
    int slices = 0;
    std::size_t previous = 0;
    while (!size.Step(100)) {
      QVERIFY(!size.Done());
      QVERIFY(size.Bytes() >= previous);
      previous = size.Bytes();
      ++slices;
    }
    QVERIFY(size.Done());
    QVERIFY(slices >= 19);
    QCOMPARE(size.Bytes(), json.size());
    QVERIFY(size.Step(100));
    QCOMPARE(size.Bytes(), json.size());
    CompactSize dropped(&document->Root());
    QVERIFY(!dropped.Step(10));
  }

  void summaries_data() { AddSummariesRows(); }
  void summaries() {
    QFETCH(QByteArray, json);
    QFETCH(QString, decoration);
    QFETCH(QString, summary);
    const auto document = ujson::TJSONDocument::Parse(json.toStdString());
    CompactSize size(*document);
    while (!size.Step(64)) {
    }
    QCOMPARE(vantory::CountDecoration(&document->Root()), decoration);
    QCOMPARE(SummaryText(&document->Root(), size.Bytes()), summary);
  }

  void summaryWithoutSizeAndOfAnAbsentItem() {
    const auto document = ujson::TJSONDocument::Parse("[1,,2]");
    QCOMPARE(SummaryText(&document->Root(), std::nullopt), "array \u00B7 3 items");
    const ujson::TZAbstractObject* absent = ujson::ChildAt(document->Root(), 1);
    QCOMPARE(absent, nullptr);
    QCOMPARE(SummaryText(absent, CompactSize::Of(absent)), "null \u00B7 4 B");
    QCOMPARE(vantory::CountDecoration(absent), QString());
  }

  void byteSizes_data() {
    QTest::addColumn<qulonglong>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0ULL << "0 B";
    QTest::newRow("1023") << 1023ULL << "1023 B";
    QTest::newRow("1024") << 1024ULL << "1.0 KB";
    QTest::newRow("1.4 KB") << 1434ULL << "1.4 KB";
    QTest::newRow("rounds up into the next unit") << (1024ULL * 1024 - 10) << "1.0 MB";
    QTest::newRow("1.5 MB") << (1536ULL * 1024) << "1.5 MB";
    QTest::newRow("3.5 GB") << (3584ULL * 1024 * 1024) << "3.5 GB";
    QTest::newRow("beyond GB") << (2048ULL * 1024 * 1024 * 1024) << "2.0 TB";
  }
  void byteSizes() {
    QFETCH(qulonglong, bytes);
    QFETCH(QString, text);
    QCOMPARE(vantory::ByteSizeText(static_cast<std::size_t>(bytes)), text);
  }
};

VANTORY_TEST_MAIN(NodeSummaryTest)
#include "node_summary_test.moc"
