// Searching with a regular expression: over keys and values as the list
// shows them, with or without case, and an invalid pattern's message.
#include <ujson/ujson.h>

#include <QTest>
#include <memory>

#include "find/regex_pattern.h"
#include "find/text_matcher.h"
#include "find/value_search.h"
#include "logic_test_support.h"
#include "text/display_format.h"

using vantory::DisplayFormat;
using vantory::RegexPattern;
using vantory::TextMatcher;
using vantory::ValueMatcher;
using vantory::ValueSearch;

class RegexSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void matches_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match_case");
    QTest::addColumn<QStringList>("matches");
    // "^id$" matches the key id, the value "id" under the key ids, and the nested key b.id. The
    // value "x" and the key "ids" do not match. Each node is listed once, by its path.
    QTest::newRow("anchored on keys and string values")
        << R"({"id":"x","ids":"id","b":{"id":1}})"
        << "^id$" << true << QStringList{"$.id", "$.ids", "$.b.id"};
    // With match_case false, "^alpha" also matches "Alpha".
    QTest::newRow("case ignored unless asked") << R"({"a":"Alpha","b":"alpha"})"
                                               << "^alpha" << false << QStringList{"$.a", "$.b"};
    QTest::newRow("case kept when asked") << R"({"a":"Alpha","b":"alpha"})"
                                          << "^alpha" << true << QStringList{"$.b"};
    // 1.50 is shown as 1.5, and true as True, so the pattern matches them in that form. null
    // matches as shown. "t" does not match.
    QTest::newRow("numbers as the list shows them, booleans and null")
        << R"([1.50,12,true,null,"t"])"
        << R"(^(1\.5|\d\d|True|null)$)" << true << QStringList{"$[0]", "$[1]", "$[2]", "$[3]"};
    // "é" counts as one character, so "^.$" matches its value. "ab" has two characters, and the
    // keys have two or three.
    QTest::newRow("non-ASCII characters are single characters")
        << R"({"key":"é","lk":"ab"})"
        << "^.$" << true << QStringList{"$.key"};
  }

  void matches() {
    QFETCH(QString, json);
    QFETCH(QString, pattern);
    QFETCH(bool, match_case);
    QFETCH(QStringList, matches);
    // The text is read straight into a value tree by the tokener, with no document around it.
    const ujson::ValuePtr root = ujson::JSONTokener(json.toStdString()).ReadValue();
    ValueSearch search(
        *root, ValueMatcher(TextMatcher(std::make_shared<const RegexPattern>(pattern, match_case)),
                            DisplayFormat(QStringLiteral("."))));
    // Finish runs the search to its end before Count and Match are read, so the list holds every
    // match.
    search.Finish();
    QStringList found;
    for (int64_t i = 0; i < search.Count(); ++i)
      found << vantory::JsonPathText(search.Match(i).path);
    QCOMPARE(found, matches);
  }

  void invalid_pattern_says_why_and_matches_nothing() {
    // "a(b" leaves a group open. The pattern reports itself invalid and gives the reason in its
    // error text.
    const auto pattern = std::make_shared<const RegexPattern>(QStringLiteral("a(b"), true);
    QVERIFY(!pattern->Valid());
    QVERIFY(pattern->Error().contains(QStringLiteral("missing )")));
    QVERIFY(TextMatcher(pattern).MatchesNothing());
  }
};

VANTORY_TEST_MAIN(RegexSearchTest)
#include "regex_search_test.moc"
