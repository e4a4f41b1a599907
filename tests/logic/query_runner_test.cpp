// The background query runner: the pause before a run, a run cancelled by
// the next text, and the last good results kept through a bad query.
#include <ujson/ujson.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "document/indexed_document.h"
#include "logic_test_support.h"
#include "model/document_path.h"
#include "query/query_runner.h"

using vantory::QueryRunner;

namespace {

std::shared_ptr<const ujson::TJSONDocument> Document(const std::string& json) {
  return ujson::TJSONDocument::Parse(json);
}

// The text indexed with checkpoints even at this size; the text must outlive it.
std::shared_ptr<const vantory::IndexedDocument> Indexed(const std::string& json) {
  ujson::JsonIndexOptions options;
  options.checkpoint_step = 4;
  options.smallest_recorded = 16;
  return std::make_shared<const vantory::IndexedDocument>(
      nullptr, ujson::JsonIndex::Build(json, options).index);
}

QStringList Paths(const QueryRunner& runner) {
  QStringList paths;
  const auto& results = runner.Results();
  for (int64_t i = 0; results != nullptr && i < results->Size(); ++i) paths << results->Path(i);
  return paths;
}

// Thousands of objects: a query whose filter walks the whole document for
// each of them runs for minutes unless it is cancelled.
std::string ManyObjects() {
  std::string json = "[";
  for (int i = 0; i < 40000; ++i)
    json += (i > 0 ? ",{\"a\":" : "{\"a\":") + std::to_string(i) + '}';
  return json + "]";
}

}  // namespace

class QueryRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  void typing_runs_once_after_the_pause() {
    QueryRunner runner;
    runner.SetDocument(Document(R"({"a":{"id":1},"id":2})"));
    QSignalSpy started(&runner, &QueryRunner::Started);
    QSignalSpy changed(&runner, &QueryRunner::ResultsChanged);
    for (const char* text : {"$", "$.", "$..", "$..i", "$..id"}) {
      runner.SetQuery(QString::fromLatin1(text));
      QTest::qWait(10);
    }
    QVERIFY(runner.Busy());
    QCOMPARE(started.count(), 0);
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(started.count(), 1);
    QVERIFY(!runner.Busy());
    QCOMPARE(Paths(runner), (QStringList{"$['id']", "$['a']['id']"}));
  }

  void next_text_cancels_a_long_run() {
    auto runner = std::make_unique<QueryRunner>();
    runner->SetDocument(Document(ManyObjects()));
    QSignalSpy changed(runner.get(), &QueryRunner::ResultsChanged);
    runner->SetQuery(QStringLiteral("$[?count($..*) > 0]"));
    runner->RunNow();
    QVERIFY(runner->Busy());
    runner->SetQuery(QStringLiteral("$[1].a"));
    runner->RunNow();
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(Paths(*runner), QStringList{"$[1]['a']"});
    // Going joins every run: the long one stopped rather than ran on for
    // its minute or so.
    QElapsedTimer wait;
    wait.start();
    runner.reset();
    QVERIFY(wait.elapsed() < 10000);
  }

  void bad_query_keeps_the_last_good_results() {
    QueryRunner runner;
    runner.SetDocument(Document(R"({"a":[1,2]})"));
    runner.SetQuery(QStringLiteral("$.a[*]"));
    runner.RunNow();
    QTRY_VERIFY(runner.Results() != nullptr);
    QSignalSpy failed(&runner, &QueryRunner::QueryFailed);
    QSignalSpy changed(&runner, &QueryRunner::ResultsChanged);
    runner.SetQuery(QStringLiteral("$.a[?length(@.b)]"));
    runner.RunNow();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed[0][1].toInt(), 6);  // at length, which gives no truth value
    QVERIFY(!failed[0][0].toString().isEmpty());
    QVERIFY(!runner.Busy());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(Paths(runner), (QStringList{"$['a'][0]", "$['a'][1]"}));
  }

  void new_document_runs_the_query_again() {
    QueryRunner runner;
    runner.SetDocument(Document(R"({"a":1})"));
    runner.SetQuery(QStringLiteral("$.a"));
    runner.RunNow();
    QTRY_COMPARE(Paths(runner), QStringList{"$['a']"});
    runner.SetDocument(Document(R"({"b":1})"));
    QVERIFY(runner.Results() == nullptr);
    QTRY_VERIFY(!runner.Busy());
    QCOMPARE(Paths(runner), QStringList{});
  }

  // Old results are let go on a thread of their own, except while something
  // else (a copy to the clipboard, say) still holds them.
  void replaced_results_are_freed_unless_held() {
    QueryRunner runner;
    runner.SetDocument(Document(R"({"a":[1,2]})"));
    runner.SetQuery(QStringLiteral("$.a[0]"));
    runner.RunNow();
    QTRY_VERIFY(runner.Results() != nullptr);
    const std::weak_ptr<const vantory::QueryResults> first = runner.Results();
    std::shared_ptr<const vantory::QueryResults> held;

    runner.SetQuery(QStringLiteral("$.a[1]"));
    runner.RunNow();
    QTRY_COMPARE(Paths(runner), QStringList{"$['a'][1]"});
    QTRY_VERIFY(first.expired());

    held = runner.Results();
    runner.SetQuery({});
    QVERIFY(runner.Results() == nullptr);
    QCOMPARE(held->Path(0), QStringLiteral("$['a'][1]"));
  }

  // An indexed text gives the parsed text's results: their paths, their text,
  // the place each leads to, and marks by handle.
  void indexed_document_gives_the_parsed_results() {
    const std::string json = R"({"a":[{"id":1,"k":"x"},{"id":2,"k":"y\n"}],"b":{"id":3}})";
    QueryRunner runner;
    runner.SetDocument(Document(json));
    runner.SetQuery(QStringLiteral("$..[?@.id >= 2]"));
    runner.RunNow();
    QTRY_VERIFY(runner.Results() != nullptr);
    const QStringList parsed_paths = Paths(runner);
    const std::string parsed_text = runner.Results()->JsonArray();
    QCOMPARE(parsed_paths, (QStringList{"$['b']", "$['a'][1]"}));

    const auto indexed = Indexed(json);
    runner.SetIndexedDocument(indexed);
    QVERIFY(runner.Results() == nullptr);
    QTRY_VERIFY(runner.Results() != nullptr);
    const vantory::QueryResults& results = *runner.Results();
    QCOMPARE(results.Indexed(), indexed.get());
    QCOMPARE(Paths(runner), parsed_paths);
    QCOMPARE(results.JsonArray(), parsed_text);
    QCOMPARE(vantory::JsonPathText(results.Match(1).path), QStringLiteral("$.a[1]"));
    const vantory::ValueHandle root = indexed->Root();
    QVERIFY(results.Contains(indexed->Child(root, 1).value));
    QVERIFY(!results.Contains(root));
    QVERIFY(!results.Contains(indexed->Child(root, 0).value));
  }
};

VANTORY_TEST_MAIN(QueryRunnerTest)
#include "query_runner_test.moc"
