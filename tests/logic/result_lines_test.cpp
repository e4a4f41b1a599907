// Which lines of a node's indented text show a query's results: a value's
// own lines, a container's lines with its brackets, and a sequence's values.
#include <ujson/query/query.h>
#include <ujson/ujson.h>

#include <QTest>
#include <memory>
#include <string>

#include "document/indexed_document.h"
#include "lines/indented_line_index.h"
#include "lines/indexed_line_index.h"
#include "logic_test_support.h"
#include "query/query_results.h"
#include "query/result_lines.h"

using vantory::QueryResults;

class ResultLinesTest : public QObject {
  Q_OBJECT

 private slots:
  void marksTheLinesOfEachResult_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("marked");
    // 0 {  1 "a": [  2 1,  3 {"b": [  4 2,  5 3  6 ]}  7 ],  8 "c": {"d": true}  9 }
    const QString nested = QStringLiteral(R"({"a":[1,{"b":[2,3]}],"c":{"d":true}})");
    QTest::newRow("a scalar") << nested << 10 << "$.a[0]" << QList<int>{2};
    QTest::newRow("an only member's container and all below it")
        << nested << 10 << "$.a[1]" << QList<int>{3, 4, 5, 6};
    QTest::newRow("items of an only member") << nested << 10 << "$..b[*]" << QList<int>{4, 5};
    QTest::newRow("a container with its brackets")
        << nested << 10 << "$.a" << QList<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("a value on its container's line") << nested << 10 << "$.c.d" << QList<int>{8};
    QTest::newRow("the whole text")
        << nested << 10 << "$" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("nothing selected") << nested << 10 << "$.x" << QList<int>{};
    // A sequence's values one after another: 0 1  1 {  2 "k": 2,  3 "m": 3  4 }  5 [4]
    const QString sequence = QStringLiteral("1\n{\"k\":2,\"m\":3}\n[4]");
    QTest::newRow("values of a sequence") << sequence << 6 << "$[1].m" << QList<int>{3};
    QTest::newRow("a sequence's value") << sequence << 6 << "$[2]" << QList<int>{5};
    QTest::newRow("the sequence") << sequence << 6 << "$" << QList<int>{0, 1, 2, 3, 4, 5};
  }
  void marksTheLinesOfEachResult() {
    QFETCH(QString, json);
    QFETCH(QString, query);
    QFETCH(int, lines);
    QFETCH(QList<int>, marked);
    const std::string text = json.toStdString();
    std::shared_ptr<const ujson::TJSONDocument> document = ujson::TJSONDocument::Parse(text);
    // The results keep the shared document together with the nodes the query selected from its
    // root.
    const QueryResults results(
        document, ujson::query::Query::Parse(query.toStdString()).Select(document->Root()));
    vantory::IndentedLineIndex index;
    const ujson::TZAbstractObject& root = document->Root();
    QList<int> found;
    // lines is the expected line count of the indented text, so every line is probed.
    for (int line = 0; line < lines; ++line) {
      if (vantory::LineShowsResult(root, document->IsSequence(), index, line, results))
        found << line;
    }
    QCOMPARE(found, marked);

    // The same text indexed marks the same lines.
    ujson::JsonIndexOptions options;
    options.checkpoint_step = 4;
    options.smallest_recorded = 16;
    // The document is built with nullptr as its first argument, so only the index backs it. The
    // query selects from indexed->Index().
    auto indexed = std::make_shared<const vantory::IndexedDocument>(
        nullptr, ujson::JsonIndex::Build(text, options).index);
    const QueryResults indexed_results(
        indexed, ujson::query::Query::Parse(query.toStdString()).Select(indexed->Index()));
    vantory::IndexedLineIndex indexed_lines(indexed->Index());
    found.clear();
    for (int line = 0; line < lines; ++line) {
      if (vantory::LineShowsResult(indexed->Index().Root(), indexed->IsSequence(), indexed_lines,
                                   line, indexed_results))
        found << line;
    }
    QCOMPARE(found, marked);
  }
};

VANTORY_TEST_MAIN(ResultLinesTest)
#include "result_lines_test.moc"
