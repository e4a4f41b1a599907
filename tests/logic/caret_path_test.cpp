// The path under the caret in a node's indented text: keys, items, brackets
// and commas, strings that look like brackets or quotes, and sequences.
#include <ujson/ujson.h>

#include <QTest>
#include <string>
#include <vector>

#include "lines/indented_line_index.h"
#include "logic_test_support.h"
#include "text_pane/caret_path.h"

using vantory::CaretPath;
using vantory::TextPosition;

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       start = at + 2, at = text.find("\r\n", start))
    lines.push_back(text.substr(start, at - start));
  lines.push_back(text.substr(start));
  return lines;
}

// The caret before the "|" of marked, found in the text without the "|".
std::optional<TextPosition> Find(const std::vector<std::string>& lines, const QString& marked) {
  const qsizetype bar = marked.indexOf(QLatin1Char('|'));
  const std::string needle = QString(marked).remove(bar, 1).toStdString();
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::size_t at = lines[line].find(needle);
    if (at != std::string::npos)
      return TextPosition{static_cast<int64_t>(line), at + static_cast<std::size_t>(bar)};
  }
  return std::nullopt;
}

void AddPathUnderTheCaretRows() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QString>("caret");
  QTest::addColumn<QString>("path");
  const QByteArray nested =
      "{\"a\": [1, [2, [3, \"x]\"]], {\"k\": \"v\"}], \"b\\\"q\": \"}{\", \"c\": {\"d\": [true]}}";
  // Lines of nested, indented by 2:
  // {
  //   "a": [
  //     1,
  //     [
  //       2,
  //       [
  //         3,
  //         "x]"
  //       ]
  //     ],
  //     {"k": "v"}
  //   ],
  //   "b\"q": "}{",
  //   "c": {"d": [true]}
  // }
  QTest::newRow("opening brace") << nested << "|{"
                                 << "$";
  QTest::newRow("on a key") << nested << R"("|a": [)"
                            << "$.a";
  QTest::newRow("the blanks before a member") << nested << R"(| "a": [)"
                                              << "$.a";
  QTest::newRow("the bracket after a key") << nested << R"("a": |[)"
                                           << "$.a";
  QTest::newRow("an item") << nested << "    |1,"
                           << "$.a[0]";
  QTest::newRow("just after an item") << nested << "    1|,"
                                      << "$.a[0]";
  QTest::newRow("the comma after an item") << nested << "    1,|"
                                           << "$.a";
  QTest::newRow("deepest number") << nested << "      |3,"
                                  << "$.a[1][1][0]";
  QTest::newRow("a string holding a bracket") << nested << R"("x|]")"
                                              << "$.a[1][1][1]";
  QTest::newRow("a closing bracket alone") << nested << "      |]"
                                           << "$.a[1][1]";
  QTest::newRow("just after a closing bracket") << nested << "    ]|,"
                                                << "$.a[1]";
  QTest::newRow("the comma after a closing bracket") << nested << "    ],|"
                                                     << "$.a";
  QTest::newRow("a one-member object's key") << nested << R"({"|k")"
                                             << "$.a[2].k";
  QTest::newRow("a one-member object's value") << nested << R"("|v"})"
                                               << "$.a[2].k";
  QTest::newRow("a one-member object's brace") << nested << R"("v"|})"
                                               << "$.a[2].k";
  QTest::newRow("after a one-member object's brace") << nested << R"("v"}|)"
                                                     << "$.a[2]";
  QTest::newRow("a key with an escaped quote") << nested << "\"b\\\"|q\""
                                               << "$['b\"q']";
  QTest::newRow("a string of braces") << nested << R"("}|{")"
                                      << "$['b\"q']";
  QTest::newRow("nested one-member containers") << nested << "[|true]"
                                                << "$.c.d[0]";
  QTest::newRow("their closing brackets, inner") << nested << "true|]}"
                                                 << "$.c.d[0]";
  QTest::newRow("their closing brackets, middle") << nested << "true]|}"
                                                  << "$.c.d";
  QTest::newRow("their closing brackets, outer") << nested << "true]}|"
                                                 << "$.c";
  QTest::newRow("the last line") << nested << "\r\n|}"
                                 << "$";
  QTest::newRow("a lone top-level value") << QByteArray("[[1]]") << "[[|1]]"
                                          << "$[0][0]";
  QTest::newRow("one member holding a long object")
      << QByteArray(R"({"a": {"b": 1, "c": [2, 3]}})") << "    |3"
      << "$.a.c[1]";
  QTest::newRow("absent items") << QByteArray("[1,,2]") << "  |null"
                                << "$[1]";
}

void CheckEveryPosition() {
  const auto document = ujson::TJSONDocument::Parse(
      R"({"a": [1, [2, [3, "x]"]], {"k": [{"z": [[]]}]}, [[[{}]]]], "b": {"c": {"d": 1, "e": 2}}})");
  const std::string text = ujson::TJSONObject::IndentedValueText(&document->Root(), 2, 0);
  const std::vector<std::string> lines = SplitLines(text);
  vantory::IndentedLineIndex index;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (std::size_t byte = 0; byte <= lines[line].size(); ++byte) {
      const vantory::DocumentPath path =
          CaretPath(document->Root(), index, TextPosition{static_cast<int64_t>(line), byte});
      QVERIFY2(vantory::ValueAtPath(document->Root(), path) != nullptr,
               qPrintable(QStringLiteral("line %1 byte %2").arg(line).arg(byte)));
    }
  }
}
}  // namespace

class CaretPathTest : public QObject {
  Q_OBJECT

 private slots:
  void pathUnderTheCaret_data() { AddPathUnderTheCaretRows(); }
  void pathUnderTheCaret() {
    QFETCH(QByteArray, json);
    QFETCH(QString, caret);
    QFETCH(QString, path);
    const auto document = ujson::TJSONDocument::Parse(json.toStdString());
    const std::string text = ujson::TJSONObject::IndentedValueText(&document->Root(), 2, 0);
    std::vector<std::string> lines = SplitLines(text);
    std::optional<TextPosition> position;
    if (caret.startsWith(QLatin1String("\r\n|")))  // the start of the last line
      position = TextPosition{static_cast<int64_t>(lines.size()) - 1, 0};
    else
      position = Find(lines, caret);
    QVERIFY2(position, qPrintable(QString::fromStdString(text)));
    vantory::IndentedLineIndex index;
    QCOMPARE(vantory::JsonPathText(CaretPath(document->Root(), index, *position)), path);
  }

  void sequenceValues() {
    const auto document = ujson::TJSONDocument::Parse("{\"a\": 1, \"b\": [2, 3]}\n[4]\n5");
    QVERIFY(document->IsSequence());
    vantory::IndentedLineIndex index;
    // Lines: "{", "  \"a\": 1,", "  \"b\": [", "    2,", "    3", "  ]", "}", "[4]", "5"
    const auto path = [&](int64_t line, std::size_t byte) {
      return vantory::JsonPathText(
          CaretPath(document->Root(), index, TextPosition{line, byte}, 2, true));
    };
    QCOMPARE(path(0, 0), "$[0]");
    QCOMPARE(path(4, 4), "$[0].b[1]");
    QCOMPARE(path(7, 1), "$[1][0]");
    QCOMPARE(path(7, 3), "$[1]");
    QCOMPARE(path(8, 0), "$[2]");
    QCOMPARE(path(9, 0), "$");
  }

  void everyPositionLeadsToAValue() { CheckEveryPosition(); }
};

VANTORY_TEST_MAIN(CaretPathTest)
#include "caret_path_test.moc"
