// The search walk: what matches, in which order, and slices of the walk.
#include <ujson/json_index.h>
#include <ujson/ujson.h>

#include <QTest>
#include <memory>
#include <string>

#include "common/code_page_scope.h"
#include "document/indexed_document.h"
#include "find/indexed_search.h"
#include "find/regex_pattern.h"
#include "find/text_matcher.h"
#include "find/value_search.h"
#include "logic_test_support.h"
#include "text/display_format.h"

using vantory::DisplayFormat;
using vantory::MatchPart;
using vantory::TextMatcher;
using vantory::ValueMatcher;
using vantory::ValueSearch;

namespace {

// Reads the whole text as one JSON value; the QString is passed on as UTF-8 bytes.
ujson::ValuePtr Parse(const QString& json) {
  return ujson::JSONTokener(json.toStdString()).ReadValue();
}

// A search over the parsed tree, whose matcher pairs the needle with a display format. That
// format's decimal separator sets how doubles are shown and so what they match: with ",", 2.5 is
// found by "2,5" but not by "2.5".
ValueSearch MakeSearch(const ujson::TZAbstractObject& root, const QString& needle, bool match_case,
                       const QString& separator = QStringLiteral(".")) {
  return ValueSearch(root, ValueMatcher(TextMatcher(needle, match_case), DisplayFormat(separator)));
}

// "path key" or "path value" per match, in order.
QStringList Matches(const vantory::DocumentSearch& search) {
  // Count() holds only the matches found so far, so a caller must first run the walk to its end
  // (Finish, or Step until it returns true); otherwise the list is cut short. A key match at path
  // $.a gives "$.a key".
  QStringList matches;
  for (int64_t i = 0; i < search.Count(); ++i) {
    const vantory::SearchMatch match = search.Match(i);
    matches << vantory::JsonPathText(match.path) + (match.part == MatchPart::kKey
                                                        ? QStringLiteral(" key")
                                                        : QStringLiteral(" value"));
  }
  return matches;
}

}  // namespace

class ValueSearchTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the JSON text, the needle, whether case counts, and the expected matches in
  // walk order.
  void matches_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("match_case");
    QTest::addColumn<QStringList>("matches");
    // Traced depth first: b's inner string comes first. Next is the key "needle", then its array's
    // first item. The object in that array does not match, but its key does. "c" holds "no" and
    // gives nothing.
    QTest::newRow("keys against values, key before its value, depth first")
        << R"({"b":{"x":"a needle here"},"needle":["needle",{"needle":0}],"c":"no"})"
        << "needle" << false
        << QStringList{"$.b.x value", "$.needle key", "$.needle[0] value",
                       "$.needle[1].needle key"};
    // One member can give two matches, its key and then its value.
    QTest::newRow("a key and its value both match")
        << R"({"ab":"cab"})"
        << "ab" << false << QStringList{"$.ab key", "$.ab value"};
    QTest::newRow("case ignored by default")
        << R"({"Name":"NAME","x":"name","y":"nam"})"
        << "name" << false << QStringList{"$.Name key", "$.Name value", "$.x value"};
    QTest::newRow("match case") << R"({"Name":"NAME","x":"name"})"
                                << "NAME" << true << QStringList{"$.Name value"};
    QTest::newRow("non-ASCII case folds")
        << R"({"Ärger":"ÉTÉ","x":"été"})"
        << "été" << false << QStringList{"$['Ärger'] value", "$.x value"};
    QTest::newRow("non-ASCII key part") << R"({"Ärger":1})"
                                        << "ärg" << false << QStringList{"$['Ärger'] key"};
    // Each number's shown text differs from its 15-digit text, so that a
    // search by the wrong one of the two finds nothing.
    QTest::newRow("numbers by the list's text")
        << R"({"i":-42,"d":2.50,"big":1e300,"r":7,"id":505874924095815681})"
        << "2" << false << QStringList{"$.i value", "$.d value", "$.id value"};
    // "near" is a double, and its shown text lacks the id's trailing digits, so only the integer
    // whose digits are kept matches.
    QTest::newRow("an id beyond the double's digits")
        << R"({"id":505874924095815681,"near":505874924095815680.5})"
        << "505874924095815681" << false << QStringList{"$.id value"};
    QTest::newRow("an unsigned 64-bit id")
        << R"({"u":12345678901234567890,"near":1.23456789012346E19})"
        << "12345678901234567890" << false << QStringList{"$.u value"};
    // The needle is the first 28 of the 30 kept digits, so it matches part of the text.
    QTest::newRow("an integer beyond 64 bits by its kept digits")
        << R"({"big":-123456789012345678901234567890})"
        << "-1234567890123456789012345678" << false << QStringList{"$.big value"};
    // Case counts and the needle is upper case. Only the number kept by its text shows "E4"; the
    // largest double is shown with "E308".
    QTest::newRow("a number beyond the double's range by its kept text")
        << R"({"big":1E400,"tiny":123e-10000000,"inf":1.7976931348623157e308})"
        << "E4" << true << QStringList{"$.big value"};
    // 43.421379 is a prefix of the needle, not the needle, so "d" does not match; only lat's
    // shortest round-trip digits hold it all.
    QTest::newRow("the shortest digits that read back")
        << R"({"c":-65.61361699999998,"lat":43.42137900000006,"d":43.421379})"
        << "43.42137900000006" << false << QStringList{"$.lat value"};
    QTest::newRow("a 15-digit form shown nowhere matches nothing")
        << R"({"id":505874924095815681,"c":-65.61361699999998})"
        << "5.05874924095816E17" << false << QStringList{};
    // Case ignored: "1e3" finds big through its shown "E300". The row after next shows that plain
    // 1e10 is not shown as "1E10".
    QTest::newRow("a double's exponent as the list writes it")
        << R"({"big":1e300,"plain":1e10})"
        << "1e3" << false << QStringList{"$.big value"};
    // Case counts, so the exponent must be written with an upper-case E for this to match.
    QTest::newRow("all 17 digits of an exponent form")
        << R"({"max":1.7976931348623157e308})"
        << "8623157E308" << true << QStringList{"$.max value"};
    QTest::newRow("the JSON form of a number is not what the list shows")
        << R"({"plain":1e10,"d":2.50})"
        << "1e10" << false << QStringList{};
    // "false" does not hold "true", while the string "untrue" does.
    QTest::newRow("true and false as the list or the text shows them")
        << R"({"t":true,"f":false,"s":"untrue"})"
        << "true" << false << QStringList{"$.t value", "$.s value"};
    // With case counting, "True" still finds t, so a boolean is also matched by a text with a
    // capital T.
    QTest::newRow("True with match case") << R"({"t":true,"f":false})"
                                          << "True" << true << QStringList{"$.t value"};
    // The absent item at [1] is matched as null. The key "nul" and its 0 never hold "null". This
    // row is the one matches() leaves out of the indexed check.
    QTest::newRow("null, and an absent item as null")
        << R"({"n":null,"a":[1,,3],"nul":0})"
        << "null" << false << QStringList{"$.n value", "$.a[1] value"};
    QTest::newRow("matches with no tree node")
        << R"({"a":[[{"needle":[1,"needle"]}]]})"
        << "needle" << false << QStringList{"$.a[0][0].needle key", "$.a[0][0].needle[1] value"};
    // Paths under a top-level array start with an index, as in $[1].a.
    QTest::newRow("a top-level array, as JSON Lines are")
        << R"([1,{"a":"needle"},"needle"])"
        << "needle" << false << QStringList{"$[1].a value", "$[2] value"};
    QTest::newRow("a top-level scalar") << R"("needle")"
                                        << "NEEDLE" << false << QStringList{"$ value"};
    // An object or an array gives no text of its own to match, so "{" finds nothing.
    QTest::newRow("containers never match by their text") << R"({"a":{},"b":[]})"
                                                          << "{" << false << QStringList{};
    // Plain strings: moc misreads a backslash in a raw string literal.
    QTest::newRow("a needle seen only once its escapes are read")
        << "{\"a\":\"gr\\u0065en\",\"b\":\"gre\\nen\",\"c\":\"x\\\"green\\\"\",\"\\\"\":\"green\"}"
        << "green" << false << QStringList{"$.a value", "$.c value", "$['\"'] value"};
    // A string matches once however often the needle appears in it.
    QTest::newRow("one match for many in a string, case ignored")
        << R"({"a":"Green GREEN green","b":["greenish"]})"
        << "GREEN" << false << QStringList{"$.a value", "$.b[0] value"};
    QTest::newRow("non-ASCII with match case") << R"({"x":"été","y":"ÉTÉ"})"
                                               << "été" << true << QStringList{"$.x value"};
    // U+212A, written as a universal character name, folds to k, so "kelvin" with case ignored
    // finds it as well as "KELVIN".
    QTest::newRow("a character that folds into an ASCII letter")
        << "{\"a\":\"\u212Aelvin\",\"b\":\"KELVIN\"}"
        << "kelvin" << false << QStringList{"$.a value", "$.b value"};
    QTest::newRow("a needle holding a quote") << "{\"a\":\"say \\\"hi\\\"\",\"b\":\"hi\"}"
                                              << "\"hi\"" << false << QStringList{"$.a value"};
    // The needle holds a real backslash; a holds one after its escape is read, and b holds none.
    QTest::newRow("a needle holding a backslash") << "{\"a\":\"C:\\\\dir\",\"b\":\"C:dir\"}"
                                                  << ":\\d" << false << QStringList{"$.a value"};
    QTest::newRow("no match") << R"({"a":"b","c":[1,2,{"d":null}]})"
                              << "needle" << false << QStringList{};
    // An empty needle matches nothing, not every value.
    QTest::newRow("an empty needle matches nothing") << R"({"a":"b"})"
                                                     << "" << false << QStringList{};
  }
  // Runs the parsed walk to its end. Then it builds an index over the same bytes and checks that
  // an indexed search, stepped one unit at a time, gives the same list.
  void matches() {
    QFETCH(QString, json);
    QFETCH(QString, needle);
    QFETCH(bool, match_case);
    QFETCH(QStringList, matches);
    const ujson::ValuePtr document = Parse(json);
    ValueSearch search = MakeSearch(*document, needle, match_case);
    search.Finish();
    QVERIFY(search.Done());
    QCOMPARE(Matches(search), matches);

    // The same text indexed (when strict) finds the same, in slices of one.
    const std::string text = json.toStdString();
    ujson::JsonIndexOutcome built = ujson::JsonIndex::Build(text, {2, 8, 0, {}});
    // Only an absent item ("[1,,3]") is not strict.
    if (json.contains(QStringLiteral(",,"))) return;
    QVERIFY(built.index != nullptr);
    // The index is moved into the indexed document, so the outcome is not used after this.
    const vantory::IndexedDocument indexed(nullptr, std::move(built.index));
    vantory::IndexedSearch indexed_search(
        indexed, ValueMatcher(TextMatcher(needle, match_case), DisplayFormat(QStringLiteral("."))));
    // Step returns true once the walk is done; a budget of 1 makes the search stop and resume at
    // as many points as it can.
    while (!indexed_search.Step(1)) {
    }
    QCOMPARE(Matches(indexed_search), matches);
  }

  // The separator is the user's, so the needle must use it: "2,5" finds 2.5 and "2.5" does not.
  // The shortest round-trip digits keep their length with a comma too.
  void doublesMatchWithTheUsersSeparator() {
    const ujson::ValuePtr document = Parse(R"({"d":2.5})");
    ValueSearch comma = MakeSearch(*document, QStringLiteral("2,5"), false, QStringLiteral(","));
    comma.Finish();
    QCOMPARE(comma.Count(), 1);
    ValueSearch dot = MakeSearch(*document, QStringLiteral("2.5"), false, QStringLiteral(","));
    dot.Finish();
    QCOMPARE(dot.Count(), 0);
    const ujson::ValuePtr exact = Parse(R"([43.42137900000006])");
    ValueSearch digits =
        MakeSearch(*exact, QStringLiteral("43,42137900000006"), false, QStringLiteral(","));
    digits.Finish();
    QCOMPARE(digits.Count(), 1);
    // A separator of more than one byte (U+066B) takes the list's own text.
    const QString arabic(QChar(0x066B));
    ValueSearch wide =
        MakeSearch(*document, QStringLiteral("2") + arabic + QStringLiteral("5"), false, arabic);
    wide.Finish();
    QCOMPARE(wide.Count(), 1);
  }

  // The walk stops at the first match, and slices of any size find the same matches.
  void theWalkResumesWhereItStopped() {
    // 1000 items, each with one matching value at $[i].k; the keys k and v and the contents of v
    // never match. The trailing 0 follows the last comma.
    std::string json = "[";
    for (int i = 0; i < 1000; ++i) json += R"({"k":"needle","v":[1,"x"]},)";
    json += "0]";
    const ujson::ValuePtr document = ujson::JSONTokener(json).ReadValue();
    ValueSearch first = MakeSearch(*document, QStringLiteral("needle"), false);
    // Reach(n) walks until match n is found and returns true. It stops there, so after Reach(0)
    // fewer than 1000 matches are counted.
    QVERIFY(first.Reach(0));
    QVERIFY(!first.Done());
    QVERIFY(first.Count() < 1000);
    // Reach(10) resumes from where the last walk stopped; match 10 lies in item 10.
    QVERIFY(first.Reach(10));
    QCOMPARE(vantory::JsonPathText(first.Match(10).path), QStringLiteral("$[10].k"));
    ValueSearch sliced = MakeSearch(*document, QStringLiteral("needle"), false);
    int slices = 0;
    while (!sliced.Step(7)) ++slices;
    QVERIFY(slices > 100);
    QCOMPARE(sliced.Count(), 1000);
    QCOMPARE(vantory::JsonPathText(sliced.Match(999).path), QStringLiteral("$[999].k"));
    // Only 1000 matches exist, numbered 0 to 999, so reaching match 1000 fails.
    QVERIFY(!sliced.Reach(1000));
  }

  // Needles, escapes and quotes at every place around the 64-byte blocks the
  // indexed search scans, found in slices of several sizes as the parsed
  // walk finds them.
  void anIndexedSearchAgreesAcrossBlockEdges() {
    // Padding of 0 to 69 x's moves every needle, escape and quote through each offset within a
    // 64-byte block. Each item gives three matches: the key, the value holding an escaped quote
    // before green, and "GrEeN" with case ignored. "b" holds only a backslash and "gr" falls
    // short. With the final "green", that makes 70 * 3 + 1.
    std::string json = "[";
    for (int shift = 0; shift < 70; ++shift) {
      const std::string pad(static_cast<std::size_t>(shift), 'x');
      json += "{\"" + pad + "green\":\"" + pad + "\\\"green\", \"b\":\"" + pad +
              "\\\\\", \"c\":[\"gr\", \"" + pad + "GrEeN\"]},";
    }
    json += "\"green\"]";
    const ujson::ValuePtr document = ujson::JSONTokener(json).ReadValue();
    ValueSearch parsed = MakeSearch(*document, QStringLiteral("green"), false);
    parsed.Finish();
    QCOMPARE(parsed.Count(), 70 * 3 + 1);

    ujson::JsonIndexOutcome built = ujson::JsonIndex::Build(json, {4, 16, 0, {}});
    QVERIFY(built.index != nullptr);
    const vantory::IndexedDocument indexed(nullptr, std::move(built.index));
    // Budgets from one unit up to 1 << 20 must all give the parsed walk's list.
    for (const int64_t budget : {1, 3, 64, 1 << 20}) {
      vantory::IndexedSearch search(
          indexed, ValueMatcher(TextMatcher(QStringLiteral("green"), false), DisplayFormat(".")));
      // A plain letter needle is searched by bytes, so this loop checks the byte scan itself.
      QVERIFY(search.FindsByBytes());
      while (!search.Step(budget)) {
      }
      QCOMPARE(Matches(search), Matches(parsed));
    }
  }

  // Under Windows-1252 a string's bytes are matched as written, with that code
  // page's case table; an escape writes its character in that code page.
  void anIndexedSearchAgreesInWindows1252() {
    // The code page is set before the parse and the index build, so both read the bytes below in
    // Windows-1252.
    const ujson::CodePageScope windows(ujson::CodePage::kWindows1252);
    const std::string json =
        "{\"\xC9T\xC9\":\"green \xE9t\xE9\",\"b\":[\"GREEN\",\"\\u00e9t\\u00c9\",\"gr\\u0065en\"]}";
    const ujson::ValuePtr document = ujson::JSONTokener(json).ReadValue();
    ujson::JsonIndexOutcome built = ujson::JsonIndex::Build(json, {4, 16, 0, {}});
    QVERIFY(built.index != nullptr);
    const vantory::IndexedDocument indexed(nullptr, std::move(built.index));
    struct Row {
      QString needle;
      bool match_case;
      bool by_bytes;
    };
    // Each row gives the needle, whether case counts, and whether the indexed search is expected
    // to find by bytes. Only "été" with case ignored is expected not to.
    for (const Row& row :
         {Row{QStringLiteral("green"), false, true}, Row{QStringLiteral("été"), true, true},
          Row{QStringLiteral("été"), false, false}}) {
      ValueSearch parsed = MakeSearch(*document, row.needle, row.match_case);
      parsed.Finish();
      // A non-empty list makes the comparison below test more than two empty results.
      QVERIFY(parsed.Count() > 0);
      vantory::IndexedSearch search(
          indexed, ValueMatcher(TextMatcher(row.needle, row.match_case), DisplayFormat(".")));
      QCOMPARE(search.FindsByBytes(), row.by_bytes);
      while (!search.Step(1)) {
      }
      QCOMPARE(Matches(search), Matches(parsed));
    }
  }

  // Needles a number or a keyword may show, or a pattern, are read token by token.
  void theIndexedSearchFindsByBytesOnlyWhereStringsAloneMatch() {
    // The document holds a number and a keyword, which are the texts the needles below could match
    // outside strings.
    ujson::JsonIndexOutcome built = ujson::JsonIndex::Build(R"({"a":[1,true]})", {4, 16, 0, {}});
    const vantory::IndexedDocument indexed(nullptr, std::move(built.index));
    const auto by_bytes = [&](TextMatcher text) {
      return vantory::IndexedSearch(indexed, ValueMatcher(std::move(text), DisplayFormat(".")))
          .FindsByBytes();
    };
    QVERIFY(by_bytes(TextMatcher(QStringLiteral("Green"), true)));
    QVERIFY(by_bytes(TextMatcher(QStringLiteral("été"), true)));
    // "12" could lie in a number's shown text, "ru" in true's, and "a\b" holds a backslash. Like a
    // regex pattern, none of them is searched by bytes.
    QVERIFY(!by_bytes(TextMatcher(QStringLiteral("12"), false)));
    QVERIFY(!by_bytes(TextMatcher(QStringLiteral("ru"), false)));
    QVERIFY(!by_bytes(TextMatcher(QStringLiteral("a\\b"), false)));
    QVERIFY(!by_bytes(TextMatcher(
        std::make_shared<const vantory::RegexPattern>(QStringLiteral("green"), false))));
  }

  void textMatcherInWindows1252() {
    using ujson::CodePage;
    // The needle is given as Unicode and the texts as Windows-1252 bytes; with case ignored,
    // upper-case bytes match it.
    const TextMatcher ignore_case(QStringLiteral("été"), false, CodePage::kWindows1252);
    QVERIFY(ignore_case.Matches("\xC9T\xC9"));  // "ÉTÉ"
    QVERIFY(ignore_case.Matches("l'\xE9t\xE9"));
    // Case is folded, but accents are not dropped: plain "ete" does not match.
    QVERIFY(!ignore_case.Matches("ete"));
    const TextMatcher match_case(QStringLiteral("été"), true, CodePage::kWindows1252);
    QVERIFY(!match_case.Matches("\xC9T\xC9"));
    QVERIFY(match_case.Matches("\xE9t\xE9"));
    // A character the code page lacks matches nothing, not the '?' it would become.
    const TextMatcher missing(QStringLiteral("ж"), false, CodePage::kWindows1252);
    // The needle cannot be written in the code page, so it matches nothing, "?" included.
    QVERIFY(missing.MatchesNothing());
    QVERIFY(!missing.Matches("?"));
  }

  void textMatcherInUtf8() {
    using ujson::CodePage;
    // An ASCII needle with case ignored matches in any case, and inside text that also holds
    // non-ASCII bytes.
    const TextMatcher ascii(QStringLiteral("NeEd"), false, CodePage::kUtf8);
    QVERIFY(ascii.Matches("a needle"));
    QVERIFY(ascii.Matches("NEED"));
    QVERIFY(!ascii.Matches("nee"));
    QVERIFY(ascii.Matches("\xC3\xA4 NEEDLE"));  // non-ASCII text takes the library's fold
    // Σ and the final ς both fold as σ does, so one needle finds all three forms.
    const TextMatcher sigma(QStringLiteral("σ"), false, CodePage::kUtf8);
    QVERIFY(sigma.Matches("\xCE\xA3"));  // Σ
    QVERIFY(sigma.Matches("\xCF\x82"));  // final ς folds as σ does
  }
};

VANTORY_TEST_MAIN(ValueSearchTest)
#include "document_search_test.moc"
