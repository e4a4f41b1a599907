// Paths of members and items: JSONPath and jq texts, and paths from positions.
#include <ujson/ujson.h>

#include <QTest>
#include <string>
#include <vector>

#include "logic_test_support.h"
#include "model/document_path.h"

using vantory::DocumentPath;
using vantory::PathStep;

namespace {

// Steps written as "k:key" (a member) or "i:index" (an item); the keys live in storage.
DocumentPath Steps(const QStringList& written, std::vector<std::string>& storage) {
  storage.clear();
  storage.reserve(static_cast<size_t>(written.size()));
  DocumentPath path;
  for (const QString& step : written) {
    if (step.startsWith(QLatin1String("i:"))) {
      path.push_back(PathStep::Item(step.mid(2).toInt()));
    } else {
      storage.push_back(step.mid(2).toStdString());
      path.push_back(PathStep::Member(storage.back()));
    }
  }
  return path;
}

ujson::ValuePtr Parse(const char* json) { return ujson::JSONTokener(json).ReadValue(); }

}  // namespace

class DocumentPathTest : public QObject {
  Q_OBJECT

 private slots:
  void pathTexts_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("json_path");
    QTest::addColumn<QString>("jq_path");
    QTest::newRow("the top level") << QStringList{} << "$"
                                   << ".";
    QTest::newRow("identifiers and items")
        << QStringList{"k:a", "k:b", "i:2", "k:needle"} << "$.a.b[2].needle"
        << ".a.b[2].needle";
    QTest::newRow("underscores and digits") << QStringList{"k:_id2", "k:Z_9"} << "$._id2.Z_9"
                                            << "._id2.Z_9";
    QTest::newRow("the empty key") << QStringList{"k:"} << "$['']"
                                   << ".[\"\"]";
    QTest::newRow("a space, then an identifier") << QStringList{"k:a b", "k:c"} << "$['a b'].c"
                                                 << ".[\"a b\"].c";
    QTest::newRow("a quoted key after a step keeps jq 1.6's form")
        << QStringList{"k:x", "k:a b", "i:0", "k:-"} << "$.x['a b'][0]['-']"
        << ".x[\"a b\"][0][\"-\"]";
    QTest::newRow("apostrophe") << QStringList{"k:it's"} << "$['it\\'s']"
                                << ".[\"it's\"]";
    QTest::newRow("backslash") << QStringList{R"(k:a\b)"} << R"($['a\\b'])"
                               << R"(.["a\\b"])";
    QTest::newRow("double quotes") << QStringList{R"(k:say "hi")"} << R"($['say "hi"'])"
                                   << ".[\"say \\\"hi\\\"\"]";
    QTest::newRow("non-ASCII keys are no identifiers")
        << QStringList{"k:ключ", "k:café"} << "$['ключ']['café']"
        << ".[\"ключ\"][\"café\"]";
    QTest::newRow("keys that look like numbers")
        << QStringList{"k:0", "k:1e3", "k:2x"} << "$['0']['1e3']['2x']"
        << ".[\"0\"][\"1e3\"][\"2x\"]";
    QTest::newRow("words jq knows as keywords") << QStringList{"k:if", "k:end"} << "$.if.end"
                                                << ".if.end";
    // Normalized JSONPath escapes: short forms where they exist, otherwise
    // \u00xx in lower-case hex; DEL is no control character there.
    QTest::newRow("control characters in a key")
        << QStringList{QStringLiteral("k:a\nb\tc\bd\fe\rf") + QChar(1) + QChar(0x1f) + QChar(0x7f)}
        << QStringLiteral(R"($['a\nb\tc\bd\fe\rf\u0001\u001f)") + QChar(0x7f) + "']"
        << QStringLiteral(R"(.["a\nb\tc\bd\fe\rf\u0001\u001f)") + QChar(0x7f) + "\"]";
    QTest::newRow("items of a top-level array or JSON Lines")
        << QStringList{"i:3", "k:a", "i:0", "i:1"} << "$[3].a[0][1]"
        << ".[3].a[0][1]";
  }
  void pathTexts() {
    QFETCH(QStringList, steps);
    QFETCH(QString, json_path);
    QFETCH(QString, jq_path);
    std::vector<std::string> storage;
    const DocumentPath path = Steps(steps, storage);
    QCOMPARE(vantory::JsonPathText(path), json_path);
    QCOMPARE(vantory::JqPathText(path), jq_path);
  }

  // Members are found by position, so keys that match ignoring case keep their own place.
  void pathFromPositionsFollowsPositions() {
    const ujson::ValuePtr document = Parse(R"({"a":1,"A":{"b":[5,{"c":true}]}})");
    const std::vector<int32_t> positions{1, 0, 1, 0};
    const DocumentPath path = vantory::PathFromPositions(*document, positions);
    QCOMPARE(vantory::JsonPathText(path), QStringLiteral("$.A.b[1].c"));
    QCOMPARE(path[0].index, 1);
    QCOMPARE(vantory::ValueAtPath(*document, path), ujson::JsonTrue);
    QCOMPARE(vantory::ValueAtPath(*document, {}), document.get());
  }

  void pathsThatLeadNowhere() {
    const ujson::ValuePtr document = Parse(R"({"a":[1,,3]})");
    const std::vector<int32_t> too_far{0, 7};
    QCOMPARE(vantory::JsonPathText(vantory::PathFromPositions(*document, too_far)),
             QStringLiteral("$.a"));
    const std::vector<int32_t> through_a_scalar{0, 0, 0};
    QCOMPARE(vantory::JsonPathText(vantory::PathFromPositions(*document, through_a_scalar)),
             QStringLiteral("$.a[0]"));
    const std::vector<int32_t> absent_item{0, 1};
    QVERIFY(vantory::ValueAtPath(*document, vantory::PathFromPositions(*document, absent_item)) ==
            nullptr);
    const DocumentPath wrong_kind{PathStep::Item(0)};
    QVERIFY(vantory::ValueAtPath(*document, wrong_kind) == nullptr);
  }
};

VANTORY_TEST_MAIN(DocumentPathTest)
#include "document_path_test.moc"
